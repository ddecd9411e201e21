#pragma once

// Console set-up of the JQX-M1 family (i501 to i55C, i60B, i633, i795 to i797, i881 to i88C and
// the display replies "I@A2" and "I7B1"), shown and edited by the set-up screens.
struct JQXM1Members {
};
