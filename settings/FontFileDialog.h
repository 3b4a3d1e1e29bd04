#pragma once

#include <QString>

class QWidget;

// Asks for a font file to open (TrueType, OpenType, collections, BDF, PCF)
// in a dialog of the given object name; the path chosen, empty for none.
QString AskFontFile(QWidget* pParent, const QString& strObjectName);
