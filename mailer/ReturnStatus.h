#pragma once

// The result of every clsSenderApi method.
enum ReturnStatus : int { retStat_Failed = 0, retStat_OK = 1 };
