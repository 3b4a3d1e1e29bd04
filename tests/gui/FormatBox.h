#pragma once

#include "document/formats/FormatTable.h"

#include <QComboBox>
#include <QString>

#include <string_view>

// Chooses the format --format names so in the Export dialog's format box,
// by the label the box shows, whatever the order of the list; false when
// the box has no such format.
[[nodiscard]] inline bool ChooseFormat(QComboBox& box, std::string_view name)
{
    const FormatDescription* pFormat = FindFormat(name);
    if (!pFormat)
        return false;
    const QString label = QString::fromUtf8(pFormat->label.data(), static_cast<qsizetype>(pFormat->label.size()));
    const int nIndex = box.findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box.setCurrentIndex(nIndex);
    return nIndex >= 0;
}
