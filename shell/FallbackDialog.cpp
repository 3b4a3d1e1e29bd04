#include "shell/FallbackDialog.h"

#include "document/FontFilePath.h"
#include "document/GlyphSettings.h"
#include "platform/Cp936.h"
#include "settings/FontCombo.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(const QString& text, const char* pszName)
{
    auto* pButton = new QPushButton(text);
    pButton->setObjectName(QString::fromLatin1(pszName));
    return pButton;
}

QListWidget* List(const char* pszName)
{
    auto* pList = new QListWidget;
    pList->setObjectName(QString::fromLatin1(pszName));
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    return pList;
}

}  // namespace

CFallbackDialog::CFallbackDialog(const QStringList& faces, const std::vector<std::string>& chosen, QWidget* pParent)
    : QDialog(pParent)
{
    setObjectName(QStringLiteral("fallbackDialog"));
    setWindowTitle(QStringLiteral("后备字体"));

    m_listFaces = List("faceList");
    m_listFaces->addItems(faces);
    m_listChosen = List("fallbackList");
    for (const std::string& stored : chosen) {
        // A font file is shown by its name, as the face box shows it.
        const bool bFile = IsFontFilePath(stored);
        AddChosen(bFile ? QFileInfo(QString::fromLocal8Bit(stored)).fileName()
                        : QString::fromStdString(Cp936ToUtf8(stored)),
                  stored);
    }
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
        new QLabel(QStringLiteral("后备字体（按次序查找，最多%1个）：").arg(static_cast<int>(kMaxFallbacks))), 0, 2);
    pGrid->addWidget(m_listFaces, 1, 0);
    pGrid->addLayout(pMiddle, 1, 1);
    pGrid->addWidget(m_listChosen, 1, 2);
    pGrid->addWidget(pButtons, 2, 0, 1, 3);

    connect(m_btnAdd, &QPushButton::clicked, this, &CFallbackDialog::OnAdd);
    connect(m_listFaces, &QListWidget::itemDoubleClicked, this, &CFallbackDialog::OnAdd);
    connect(m_btnRemove, &QPushButton::clicked, this, &CFallbackDialog::OnRemove);
    connect(m_btnUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { Move(1); });
    connect(m_listFaces, &QListWidget::currentRowChanged, this, &CFallbackDialog::EnableButtons);
    connect(m_listChosen, &QListWidget::currentRowChanged, this, &CFallbackDialog::EnableButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EnableButtons();
}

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

void CFallbackDialog::AddChosen(const QString& text, const std::string& stored)
{
    auto* pItem = new QListWidgetItem(text, m_listChosen);
    pItem->setData(Qt::UserRole, QByteArray::fromStdString(stored));
}

void CFallbackDialog::OnAdd()
{
    const QListWidgetItem* pFace = m_listFaces->currentItem();
    if (!pFace || static_cast<std::size_t>(m_listChosen->count()) >= kMaxFallbacks)
        return;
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
    delete m_listChosen->takeItem(m_listChosen->currentRow());
    EnableButtons();
}

void CFallbackDialog::Move(int nDelta)
{
    const int nRow = m_listChosen->currentRow();
    const int nTo = nRow + nDelta;
    if (nRow < 0 || nTo < 0 || nTo >= m_listChosen->count())
        return;
    m_listChosen->insertItem(nTo, m_listChosen->takeItem(nRow));
    m_listChosen->setCurrentRow(nTo);
}

void CFallbackDialog::EnableButtons()
{
    const int nRow = m_listChosen->currentRow();
    m_btnAdd->setEnabled(m_listFaces->currentRow() >= 0 &&
                         static_cast<std::size_t>(m_listChosen->count()) < kMaxFallbacks);
    m_btnRemove->setEnabled(nRow >= 0);
    m_btnUp->setEnabled(nRow > 0);
    m_btnDown->setEnabled(nRow >= 0 && nRow + 1 < m_listChosen->count());
}
