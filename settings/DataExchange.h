#pragma once

#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

// Moves one value between a control and a member: bSave reads the control,
// otherwise the value is written with the control's signals blocked, so a
// transfer never reads as a user's change.
namespace DataExchange {

void Check(bool bSave, QCheckBox* pBox, bool& bValue);
// The selected item's index; -1 when none is selected.
void ComboIndex(bool bSave, QComboBox* pCombo, int& nIndex);
// The box's text as shown (typed or selected). A written text selects only
// an item that matches it whole, so a typed "8" stays "8".
void ComboText(bool bSave, QComboBox* pCombo, QString& strValue);
// The id of the checked button; with none checked a read keeps nValue,
// and a written value no button has checks none.
void Radio(bool bSave, QButtonGroup* pGroup, int& nValue);
// The same for a setting whose values are the buttons' ids.
template <class Enum>
void Radio(bool bSave, QButtonGroup* pGroup, Enum& value)
{
    int nValue = static_cast<int>(value);
    Radio(bSave, pGroup, nValue);
    value = static_cast<Enum>(nValue);
}
void Text(bool bSave, QLineEdit* pEdit, QString& strValue);
// The range widens to take a written value beyond it (a bitmap's size).
void Int(bool bSave, QSpinBox* pSpin, int& nValue, int nMin, int nMax);

}  // namespace DataExchange

// The number at the start of a text as the C library's atoi reads it
// (blanks, a sign, digits), saturated instead of overflowing; 0 without
// digits.
int LeadingInt(const QString& strText);
