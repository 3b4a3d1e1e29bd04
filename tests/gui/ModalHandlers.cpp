#include "tests/gui/ModalHandlers.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <gtest/gtest.h>

void Reject(QWidget* pModal)
{
    if (auto* pDialog = qobject_cast<QDialog*>(pModal))
        pDialog->reject();
    else
        pModal->close();
}

ModalHandler ChooseFile(const QString& path)
{
    return [path](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        ASSERT_NE(pDialog, nullptr) << pModal->metaObject()->className();
        // selectFile leaves the name box alone while it has the focus, which
        // it takes once the dialog is active: accepting an empty box would
        // keep the dialog open.
        if (QWidget* pFocus = pDialog->focusWidget())
            pFocus->clearFocus();
        pDialog->selectFile(path);
        static_cast<QDialog*>(pDialog)->accept();
    };
}

ModalHandler Answer(QMessageBox::StandardButton button, QString* pText)
{
    return [button, pText](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        ASSERT_NE(pBox, nullptr) << pModal->metaObject()->className();
        if (pText)
            *pText = pBox->text();
        pBox->button(button)->click();
    };
}
