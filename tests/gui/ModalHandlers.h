#pragma once

#include "tests/gui/ModalDriver.h"

#include <QMessageBox>
#include <QString>

// Handlers for ModalDriver that close the window the way a user does.

// Cancels a dialog; closes any other window.
void Reject(QWidget* pModal);

// Chooses the file in a file dialog and accepts it.
ModalHandler ChooseFile(const QString& path);

// Clicks the button of a message box, keeping its text in *pText.
ModalHandler Answer(QMessageBox::StandardButton button, QString* pText = nullptr);
