/*
 * Copies single values between Qt controls and variables, the direction chosen by one flag in each
 * helper. Reading returns early and leaves the control alone; writing holds a QSignalBlocker until
 * the helper ends, so slots connected to the control do not run.
 */
#include "settings/DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace DataExchange {

void Check(bool bSave, QCheckBox* pBox, bool& bValue)
{
    if (bSave) {
        bValue = pBox->isChecked();
        return;
    }
    const QSignalBlocker blocker(pBox);
    pBox->setChecked(bValue);
}

void ComboIndex(bool bSave, QComboBox* pCombo, int& nIndex)
{
    if (bSave) {
        nIndex = pCombo->currentIndex();
        return;
    }
    const QSignalBlocker blocker(pCombo);
    pCombo->setCurrentIndex(nIndex);
}

void ComboText(bool bSave, QComboBox* pCombo, QString& strValue)
{
    if (bSave) {
        strValue = pCombo->currentText();
        return;
    }
    const QSignalBlocker blocker(pCombo);
    // findText gives -1 when no item matches, which clears the selection; an editable box
    // therefore needs its text set afterwards.
    pCombo->setCurrentIndex(pCombo->findText(strValue, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (pCombo->isEditable())
        pCombo->setEditText(strValue);
}

void Radio(bool bSave, QButtonGroup* pGroup, int& nValue)
{
    if (bSave) {
        if (pGroup->checkedId() >= 0)
            nValue = pGroup->checkedId();
        return;
    }
    if (QAbstractButton* pButton = pGroup->button(nValue)) {
        const QSignalBlocker blocker(pButton);
        pButton->setChecked(true);
    } else if (QAbstractButton* pChecked = pGroup->checkedButton()) {
        // A value with no button checks none, so a read keeps it.
        const QSignalBlocker blocker(pChecked);
        // An exclusive group keeps one button checked and would refuse the uncheck, so exclusivity
        // is lifted just for it.
        pGroup->setExclusive(false);
        pChecked->setChecked(false);
        pGroup->setExclusive(true);
    }
}

void Text(bool bSave, QLineEdit* pEdit, QString& strValue)
{
    if (bSave) {
        strValue = pEdit->text();
        return;
    }
    const QSignalBlocker blocker(pEdit);
    pEdit->setText(strValue);
}

void Int(bool bSave, QSpinBox* pSpin, int& nValue, int nMin, int nMax)
{
    if (bSave) {
        nValue = pSpin->value();
        return;
    }
    const QSignalBlocker blocker(pSpin);
    // The range must come first, since setValue clamps to it: with limits 8 to 64, a value of 100
    // makes the range 8 to 100.
    pSpin->setRange(std::min(nMin, nValue), std::max(nMax, nValue));
    pSpin->setValue(nValue);
}

}  // namespace DataExchange

int LeadingInt(const QString& strText)
{
    const QByteArray bytes = strText.toUtf8();
    // strtol saturates to long; where that has 64 bits, 3000000000 arrives whole and the clamp
    // makes it 2147483647.
    const long nValue = std::strtol(bytes.constData(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(nValue, INT_MIN, INT_MAX));
}
