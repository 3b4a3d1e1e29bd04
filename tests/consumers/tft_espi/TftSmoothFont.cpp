// TFT_eSPI's smooth-font members, compiled inside the stand-in class.
#include <TFT_eSPI.h>

#include "Smooth_font.cpp"
