/*
 * Edits two lists that share one limit: fallback faces in the order they are tried, and faces
 * bound to code point ranges. The fallbacks live in the items of m_listChosen, each carrying its
 * stored bytes, so moving a row is all that reordering takes. The range faces live in
 * m_rangeFaces, whose entries must match the rows of m_listRanges one for one. The handlers check
 * their own conditions, and EnableButtons mirrors these in the buttons after a change.
 */
#include "shell/FallbackDialog.h"

#include "document/CodePointRanges.h"
#include "document/FontFilePath.h"
#include "document/GlyphSettings.h"
#include "document/ZellDoc.h"
#include "platform/Cp936.h"
#include "settings/FontCombo.h"
#include "settings/FontFileDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Made without a parent; the dialog becomes its owner once the layout holding it is installed. The
// same goes for List.
QPushButton* Button(const QString& text, const char* pszName)
{
    auto* pButton = new QPushButton(text);
    pButton->setObjectName(QString::fromLatin1(pszName));
    return pButton;
}

// A face as the dialog shows it: a font file by its name, as the face box
// shows it, a face name in UTF-8.
QString FaceText(const std::string& stored)
{
    // The two kinds of stored face differ in encoding: a path is decoded as local 8-bit text, a
    // face name from code page 936.
    return IsFontFilePath(stored) ? QFileInfo(QString::fromLocal8Bit(stored)).fileName()
                                  : QString::fromStdString(Cp936ToUtf8(stored));
}

QListWidget* List(const char* pszName)
{
    auto* pList = new QListWidget;
    pList->setObjectName(QString::fromLatin1(pszName));
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    return pList;
}

}  // namespace

CFallbackDialog::CFallbackDialog(const QStringList& faces, const std::vector<std::string>& chosen,
                                 const std::vector<RangeFace>& rangeFaces, QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(QStringLiteral("fallbackDialog"));
    setWindowTitle(QStringLiteral("后备字体"));

    m_listFaces = List("faceList");
    m_listFaces->addItems(faces);
    m_listChosen = List("fallbackList");
    // Entries from the settings are taken as they come, with no check for duplicates or room;
    // those checks apply to what the user adds.
    for (const std::string& stored : chosen)
        AddChosen(FaceText(stored), stored);
    m_btnAdd = Button(QStringLiteral("添加(&A) >"), "addButton");
    m_btnRemove = Button(QStringLiteral("< 移除(&R)"), "removeButton");
    m_btnUp = Button(QStringLiteral("上移(&U)"), "upButton");
    m_btnDown = Button(QStringLiteral("下移(&D)"), "downButton");
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pButtons->setObjectName(QStringLiteral("buttons"));

    auto* pMiddle = new QVBoxLayout;
    pMiddle->addStretch();
    for (QPushButton* pButton : {m_btnAdd, m_btnRemove, m_btnUp, m_btnDown})
        pMiddle->addWidget(pButton);
    pMiddle->addStretch();
    auto* pGrid = new QGridLayout(this);
    pGrid->addWidget(new QLabel(QStringLiteral("已安装的字体：")), 0, 0);
    pGrid->addWidget(
        new QLabel(
            QStringLiteral("后备字体（按次序查找，与范围字体合计最多%1个）：").arg(static_cast<int>(kMaxFallbacks))),
        0, 2);
    pGrid->addWidget(m_listFaces, 1, 0);
    pGrid->addLayout(pMiddle, 1, 1);
    pGrid->addWidget(m_listChosen, 1, 2);
    pGrid->addLayout(CreateRangeControls(), 2, 0, 1, 3);
    pGrid->addWidget(pButtons, 3, 0, 1, 3);
    // Has to come after CreateRangeControls and the creation of the buttons, because AddRangeFace
    // fills m_listRanges and ends in EnableButtons, which touches nearly every control.
    for (const RangeFace& rangeFace : rangeFaces)
        AddRangeFace(rangeFace);
    // AddRangeFace selects each row it adds; the dialog opens with none selected, so the button
    // that removes a range starts disabled.
    m_listRanges->setCurrentRow(-1);

    connect(m_btnAdd, &QPushButton::clicked, this, &CFallbackDialog::OnAdd);
    connect(m_listFaces, &QListWidget::itemDoubleClicked, this, &CFallbackDialog::OnAdd);
    connect(m_btnRemove, &QPushButton::clicked, this, &CFallbackDialog::OnRemove);
    connect(m_btnUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { Move(1); });
    connect(m_listFaces, &QListWidget::currentRowChanged, this, &CFallbackDialog::EnableButtons);
    connect(m_listChosen, &QListWidget::currentRowChanged, this, &CFallbackDialog::EnableButtons);
    connect(m_editRanges, &QLineEdit::textChanged, this, &CFallbackDialog::EnableButtons);
    connect(m_editRanges, &QLineEdit::returnPressed, this, &CFallbackDialog::OnAddRange);
    connect(m_btnAddRange, &QPushButton::clicked, this, &CFallbackDialog::OnAddRange);
    connect(m_btnAddRangeFile, &QPushButton::clicked, this, &CFallbackDialog::OnAddRangeFile);
    connect(m_btnRemoveRange, &QPushButton::clicked, this, &CFallbackDialog::OnRemoveRange);
    connect(m_listRanges, &QListWidget::currentRowChanged, this, &CFallbackDialog::EnableButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The lists were filled before the signals were connected, so the first state of the buttons
    // is set by hand.
    EnableButtons();
}

// Reads the bytes kept under Qt::UserRole, not the item's text: for a font file the text is only
// the file name and could not give back its path.
std::vector<std::string> CFallbackDialog::Fallbacks() const
{
    std::vector<std::string> fallbacks;
    for (int i = 0; i < m_listChosen->count(); ++i)
        fallbacks.push_back(m_listChosen->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    return fallbacks;
}

QStringList CFallbackDialog::FacesOf(const CFontCombo& box)
{
    QStringList faces;
    for (int i = 0; i < box.count(); ++i) {
        if (!box.IsFileEntry(i) && box.FontFile(i).isEmpty())
            faces.append(box.itemText(i));
    }
    return faces;
}

// Creates the range widgets and returns their row for the constructor to place in its grid. The
// outer columns share spare width equally, while the buttons keep their own.
QLayout* CFallbackDialog::CreateRangeControls()
{
    m_editRanges = new QLineEdit;
    m_editRanges->setObjectName(QStringLiteral("rangeText"));
    m_editRanges->setPlaceholderText(QStringLiteral("如 0xF000-0xF2FF,U+4E00"));
    m_labelRangeProblem = new QLabel;
    m_labelRangeProblem->setObjectName(QStringLiteral("rangeProblem"));
    m_labelRangeProblem->setWordWrap(true);
    m_labelRangeProblem->hide();
    m_listRanges = List("rangeFaceList");
    m_btnAddRange = Button(QStringLiteral("用所选字体(&G) >"), "addRangeButton");
    m_btnAddRangeFile = Button(QStringLiteral("字体文件(&F)..."), "addRangeFileButton");
    m_btnRemoveRange = Button(QStringLiteral("< 移除范围(&M)"), "removeRangeButton");

    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(new QLabel(QStringLiteral("编码范围（码位或“起-止”，逗号分隔，十六进制前加0x或U+）：")));
    pLeft->addWidget(m_editRanges);
    pLeft->addWidget(m_labelRangeProblem);
    pLeft->addStretch();
    auto* pMiddle = new QVBoxLayout;
    for (QPushButton* pButton : {m_btnAddRange, m_btnAddRangeFile, m_btnRemoveRange})
        pMiddle->addWidget(pButton);
    pMiddle->addStretch();
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(new QLabel(QStringLiteral("范围字体（先于本字体绘出这些码位）：")));
    pRight->addWidget(m_listRanges);
    auto* pRow = new QHBoxLayout;
    pRow->addLayout(pLeft, 1);
    pRow->addLayout(pMiddle);
    pRow->addLayout(pRight, 1);
    return pRow;
}

// Appends to the list and to m_rangeFaces together, which keeps row i and entry i the same range
// face.
void CFallbackDialog::AddRangeFace(RangeFace rangeFace)
{
    // Built before rangeFace is moved into the vector.
    const std::string text = CodePointRangesText(rangeFace.first);
    m_listRanges->addItem(QString::fromStdString(text) + QStringLiteral(" → ") + FaceText(rangeFace.second));
    m_rangeFaces.push_back(std::move(rangeFace));
    m_listRanges->setCurrentRow(m_listRanges->count() - 1);
    m_editRanges->clear();
    // Called directly because the constructor uses this method before any signal is connected.
    EnableButtons();
}

// Joins the typed ranges and the face into one RANGES=FACE string, so "U+4E00,65" with face "/" is
// parsed as "U+4E00,65=/". Ranges that hold a "=" themselves are refused first, as they would blur
// where the face begins.
std::optional<RangeFace> CFallbackDialog::TypedRangeFace(const std::string& strFace)
{
    const QString ranges = m_editRanges->text().trimmed();
    // The ranges read as zell-cli --range-face reads RANGES=FACE.
    std::optional<RangeFace> rangeFace = ranges.contains(u'=') ? std::nullopt
                                                               : ParseRangeFace(ranges.toStdString() + '=' + strFace);
    // A successful parse also hides the message left by an earlier failure.
    m_labelRangeProblem->setVisible(!rangeFace);
    if (!rangeFace) {
        m_labelRangeProblem->setText(
            QStringLiteral(
                "编码范围“%1”无效：须为0到0x10FFFF的码位（不含代理码位0xD800-0xDFFF）或由小到大的“起-止”范围，"
                "以逗号分隔，如 0xF000-0xF2FF,U+4E00,65")
                .arg(ranges));
    }
    return rangeFace;
}

void CFallbackDialog::OnAddRange()
{
    const QListWidgetItem* pFace = m_listFaces->currentItem();
    // Return in the range field leads here even while the button is disabled, so the conditions
    // are tested again.
    if (!pFace || m_editRanges->text().trimmed().isEmpty() || !HasRoom())
        return;
    if (std::optional<RangeFace> rangeFace = TypedRangeFace(pFace->text().toStdString()))
        AddRangeFace(std::move(*rangeFace));
}

// Parses the ranges twice: first with "/" in place of the face, only to validate them and with the
// result dropped, then with the real path to build the entry.
void CFallbackDialog::OnAddRangeFile()
{
    // The ranges are checked before a file is asked for.
    if (m_editRanges->text().trimmed().isEmpty() || !HasRoom() || !TypedRangeFace("/"))
        return;
    const QString path = AskFontFile(this, QStringLiteral("rangeFontFileDialog"));
    // No file chosen: the typed ranges stay in the field.
    if (path.isEmpty())
        return;
    const std::string strFile = QFile::encodeName(path).toStdString();
    // A file with a problem is refused with its reason, and the ranges are kept so that another
    // file can be tried.
    if (const std::string strProblem = CZellDoc::FontFileProblem(strFile, 0); !strProblem.empty()) {
        m_labelRangeProblem->setText(path + QStringLiteral("：") + QString::fromStdString(strProblem));
        m_labelRangeProblem->show();
        return;
    }
    if (std::optional<RangeFace> rangeFace = TypedRangeFace(strFile))
        AddRangeFace(std::move(*rangeFace));
}

void CFallbackDialog::OnRemoveRange()
{
    const int nRow = m_listRanges->currentRow();
    if (nRow < 0)
        return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_listRanges->takeItem(nRow);
    m_rangeFaces.erase(m_rangeFaces.begin() + nRow);
    // Needed even though takeItem may signal a row change: that signal comes before the erase,
    // when HasRoom still counts the removed entry.
    EnableButtons();
}

// Both lists draw on the one limit: two fallbacks and one range face use three places.
bool CFallbackDialog::HasRoom() const
{
    return static_cast<std::size_t>(m_listChosen->count()) + m_rangeFaces.size() < kMaxFallbacks;
}

void CFallbackDialog::AddChosen(const QString& text, const std::string& stored)
{
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* pItem = new QListWidgetItem(text, m_listChosen);
    pItem->setData(Qt::UserRole, QByteArray::fromStdString(stored));
}

void CFallbackDialog::OnAdd()
{
    const QListWidgetItem* pFace = m_listFaces->currentItem();
    if (!pFace || !HasRoom())
        return;
    // Converted first so that duplicates are compared in the form the settings hold. A face
    // already chosen is left where it is.
    const std::string stored = Utf8ToCp936(pFace->text().toStdString());
    for (const std::string& fallback : Fallbacks()) {
        if (fallback == stored)
            return;
    }
    AddChosen(pFace->text(), stored);
    m_listChosen->setCurrentRow(m_listChosen->count() - 1);
    EnableButtons();
}

void CFallbackDialog::OnRemove()
{
    // With no current row, takeItem returns null and the delete does nothing.
    delete m_listChosen->takeItem(m_listChosen->currentRow());
    EnableButtons();
}

// Moves the current entry by one place, doing nothing at either end or with no row selected.
// Moving row 1 down takes it out, the old row 2 slides up to 1, and inserting at 2 puts the entry
// right after it.
void CFallbackDialog::Move(int nDelta)
{
    const int nRow = m_listChosen->currentRow();
    const int nTo = nRow + nDelta;
    if (nRow < 0 || nTo < 0 || nTo >= m_listChosen->count())
        return;
    m_listChosen->insertItem(nTo, m_listChosen->takeItem(nRow));
    // The selection follows the entry, so repeated clicks carry it further.
    m_listChosen->setCurrentRow(nTo);
}

void CFallbackDialog::EnableButtons()
{
    const int nRow = m_listChosen->currentRow();
    const bool bFacePicked = m_listFaces->currentRow() >= 0;
    m_btnAdd->setEnabled(bFacePicked && HasRoom());
    // Shared by both ways to add a range; only the one using an installed face also needs a face
    // picked.
    const bool bRangesTyped = HasRoom() && !m_editRanges->text().trimmed().isEmpty();
    m_btnAddRange->setEnabled(bFacePicked && bRangesTyped);
    m_btnAddRangeFile->setEnabled(bRangesTyped);
    m_btnRemoveRange->setEnabled(m_listRanges->currentRow() >= 0);
    m_btnRemove->setEnabled(nRow >= 0);
    m_btnUp->setEnabled(nRow > 0);
    // Without the first test, a row of -1 would pass as 0 < count. In a list of three, row 2 gives
    // 3 < 3 and the button is disabled.
    m_btnDown->setEnabled(nRow >= 0 && nRow + 1 < m_listChosen->count());
}
