#pragma once

#include <QRect>
#include <QString>

// Puts a child control at its template rectangle under the object name the
// widget tests find it by.
template <class Widget>
Widget* Place(Widget* pWidget, const QRect& rect, const char* pszName)
{
    pWidget->setGeometry(rect);
    pWidget->setObjectName(QString::fromLatin1(pszName));
    return pWidget;
}
