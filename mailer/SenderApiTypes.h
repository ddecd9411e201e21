#pragma once
// Names of the ombrix_eMS contract (clsSenderApi.xml) on the session bus.
namespace SenderApiBus {
inline constexpr const char *Interface = "ombrix_eMS.clsSenderApi";
inline constexpr const char *ObjectPath = "/clsSenderApi";
inline constexpr const char *ErrorAccessDenied = "ombrix_eMS.Error.NotYourObject";
}
