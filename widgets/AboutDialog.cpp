/*
 * Lays out a fixed-size about box by hand, converting each child's rectangle from dialog units to
 * pixels. The dialog is the parent of its labels and button and so deletes them; their object
 * names let them be looked up with findChild.
 */
#include "widgets/AboutDialog.h"

#include "version/ZellVersion.h"
#include "widgets/AppIcon.h"
#include "widgets/DialogUnits.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIconSide = 32;

void AddText(QDialog* pDialog, const QString& text, const QRect& rect, const char* pszName)
{
    auto* pLabel = new QLabel(text, pDialog);
    pLabel->setObjectName(QString::fromLatin1(pszName));
    pLabel->setGeometry(rect);
    // Plain text keeps the label from guessing that a string is rich text.
    pLabel->setTextFormat(Qt::PlainText);
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("关于 Zell"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    // With the 9 pt font's base units, 235 x 55 becomes 353 x 83 pixels.
    setFixedSize(DialogRect(0, 0, 235, 55).size());

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("aboutIcon"));
    // An icon control takes the icon's own size at its template position.
    const QPixmap icon = AppIcon().pixmap(kIconSide, kIconSide);
    // Only the template's top-left corner is used; the size comes from the pixmap.
    pIcon->setGeometry(QRect(DialogRect(11, 17, 20, 20).topLeft(), icon.size()));
    pIcon->setPixmap(icon);

    AddText(this, QStringLiteral("Zell " ZELL_VERSION " 测试版"), DialogRect(40, 10, 119, 8), "aboutVersion");
    AddText(this, QStringLiteral("按原样提供，不附任何担保。"), DialogRect(40, 25, 119, 8), "aboutNotice");
    AddText(this, QStringLiteral("意见请提交到项目问题列表。"), DialogRect(44, 38, 120, 10), "aboutContact");

    auto* pOk = new QPushButton(QStringLiteral("确定"), this);
    pOk->setObjectName(QStringLiteral("aboutOk"));
    pOk->setGeometry(DialogRect(178, 7, 50, 14));
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
}
