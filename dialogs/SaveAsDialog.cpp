#include "dialogs/SaveAsDialog.h"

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
