#pragma once

#include <QIcon>

// The application's icon (16 x 16 and 32 x 32), for the frame and the
// about box.
QIcon AppIcon();
