#pragma once

// Resource and control numbers, shared by the resource scripts and the code.
// The program's icon group, in the version record's script.
#define IDI_PROGRAM 1
// The buttons; 1 and 2 are IDOK and IDCANCEL, which the dialog keys send.
#define IDC_COMMAND1 101
#define IDC_COMMAND2 102
