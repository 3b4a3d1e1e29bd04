/*
 * Runs a modal file dialog and hands back the one path picked, or an empty string on cancel.
 */
#include "settings/FontFileDialog.h"

#include <QFileDialog>

QString AskFontFile(QWidget* pParent, const QString& strObjectName)
{
    QFileDialog dialog(pParent, QStringLiteral("字体文件"));
    dialog.setObjectName(strObjectName);
    // With the platform's dialog turned off, Qt shows its own widgets, under the object name set
    // above.
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("字体文件 (*.ttf *.otf *.ttc *.otc *.bdf *.pcf *.pcf.gz)"), QStringLiteral("所有文件 (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
