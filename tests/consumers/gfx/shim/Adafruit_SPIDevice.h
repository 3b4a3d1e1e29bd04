// Adafruit GFX includes the bus drivers; a canvas needs none.
#pragma once
