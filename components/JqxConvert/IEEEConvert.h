#pragma once
#include <QString>
#include <cstdint>

#if defined(JqxConvert_EXPORTS)
#define JQXCONVERT_EXPORT __attribute__((visibility("default")))
#else
#define JQXCONVERT_EXPORT
#endif

// Writes a number as the upper-case hexadecimal text of its IEEE 754 encoding, most significant
// byte first, as console set-up commands carry real numbers ("s607" + tank + 8 digits).
class JQXCONVERT_EXPORT IEEEConvert {
public:
    static constexpr int32_t kSuccess = 0;
    static constexpr int32_t kEPointer = int32_t(0x80004003);

    IEEEConvert();
    ~IEEEConvert();
    IEEEConvert(const IEEEConvert &);
    IEEEConvert &operator=(const IEEEConvert &) = default;

    // 8 digits of the value rounded to a 32-bit single (nearest, ties to even; beyond the range an
    // infinity, below it a subnormal or zero; signs and NaNs kept). kEPointer when pVal is null.
    int32_t FloatAsHex(double Value, QString *pVal) const;
    // 16 digits of the 64-bit value itself.
    int32_t DoubleAsHex(double Value, QString *pVal) const;

    QString FloatAsHex(double Value) const;
    QString DoubleAsHex(double Value) const;

private:
    static QString BytesToHex(const unsigned char *bytes, int n);
};

// True when no IEEEConvert object is alive, so the library may be unloaded.
extern "C" JQXCONVERT_EXPORT bool DllCanUnloadNow();
