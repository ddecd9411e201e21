#pragma once

// Settings of the server that replace built-in values (section "System" of the Ombrix settings).
namespace ServerSettings {
// The security code used with a station that called the server ("QVCallInSecurityCode", 8603).
int QVCallInSecurityCode();
// The code used when a station's configured code cannot be read as a number
// ("QVDefaultSecurityCode", 5172).
int QVDefaultSecurityCode();
}
