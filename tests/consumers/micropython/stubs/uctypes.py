# The part of MicroPython's uctypes that writer.py imports, under CPython:
# the address of a buffer is the buffer itself.
def addressof(obj):
    return obj


def bytearray_at(addr, size):
    return bytearray(addr[:size])
