#include "dialogs/SaveAsDialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace {

// Each entry ends in its pattern list, which the dialog hides, so the entry
// reads as its display text ("所有文件 (*.*)" still lists every file).
const char* const kSaveFilters[] = {"文本文件 (*.txt) (*.txt)", "C源文件 (*.c) (*.c)", "C头文件 (*.h) (*.h)",
                                    "所有文件 (*.*) (*)"};

}  // namespace

CSaveAsDialog::CSaveAsDialog(QWidget* pParent) : QFileDialog(pParent, QStringLiteral("另存为"))
{
    setObjectName(QStringLiteral("saveAsDialog"));
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const char* pszFilter : kSaveFilters)
        filters.append(QString::fromUtf8(pszFilter));
    setNameFilters(filters);
}

void CSaveAsDialog::accept()
{
    // An existing name gets the dialog's own replace prompt; a folder is
    // opened, not saved to.
    const QStringList files = selectedFiles();
    const QString strPath = files.isEmpty() ? QString() : files.constFirst();
    if (!strPath.isEmpty() && !QFileInfo::exists(strPath)) {
        QMessageBox box(
            QMessageBox::Warning, windowTitle(),
            QStringLiteral("%1\n该文件不存在。\n要创建该文件吗？").arg(QFileInfo(strPath).absoluteFilePath()),
            QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("createPrompt"));
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    QFileDialog::accept();
}
