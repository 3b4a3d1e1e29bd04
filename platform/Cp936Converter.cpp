/*
 * Wraps ICU's open and close calls, so that a failed open becomes a null pointer.
 */
#include "platform/Cp936Converter.h"

#include <unicode/ucnv.h>

void Cp936ConverterCloser::operator()(UConverter* p) const
{
    ucnv_close(p);
}

Cp936Converter OpenCp936Converter()
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* p = ucnv_open("windows-936", &status);
    return Cp936Converter(U_SUCCESS(status) ? p : nullptr);
}
