/*
 * Builds the about box: a fixed-size window whose icon, texts and confirm button sit at positions
 * given in dialog units, each converted to pixels by DialogRect.
 */
#include "shell/AboutDialog.h"

#include "shell/AppIcon.h"
#include "shell/DialogUnits.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel* AddText(QDialog* pDialog, const QString& text, const QRect& rect)
{
    // The dialog is the label's parent and deletes it, so callers may use the returned pointer but
    // must not free it.
    auto* pLabel = new QLabel(text, pDialog);
    pLabel->setGeometry(rect);
    pLabel->setTextFormat(Qt::PlainText);
    return pLabel;
}

}  // namespace

CAboutDialog::CAboutDialog(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("关于 Zell"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    // DialogRect rounds halves up: 235 by 55 units become 353 by 83 pixels.
    setFixedSize(DialogRect(0, 0, 235, 55).size());

    auto* pIcon = new QLabel(this);
    pIcon->setObjectName(QStringLiteral("aboutIcon"));
    pIcon->setGeometry(DialogRect(11, 17, 20, 20));
    pIcon->setPixmap(AppIcon().pixmap(32, 32));

    AddText(this, QStringLiteral("Zell 0.84 测试版"), DialogRect(40, 10, 119, 8))->setObjectName("aboutVersion");
    AddText(this, QStringLiteral("自由软件，按原样提供，不附任何担保。"), DialogRect(40, 25, 150, 8));
    AddText(this, QStringLiteral("问题与建议请提交到项目的问题列表。"), DialogRect(44, 38, 150, 10));

    auto* pOk = new QPushButton(QStringLiteral("确定"), this);
    pOk->setObjectName(QStringLiteral("aboutOk"));
    pOk->setGeometry(DialogRect(178, 7, 50, 14));
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
}
