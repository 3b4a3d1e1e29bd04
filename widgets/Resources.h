#pragma once

// The Qt resources (res/*.qrc) sit in a static library, whose registration
// the linker would drop unless something refers to it. Each call registers
// its set once; the users call it before they load a resource.
void InitAppResources();       // :/icons, the application icon
void InitSettingsResources();  // :/dots, the preview's dot bitmaps
void InitShellResources();     // :/toolbar, the toolbar strip
