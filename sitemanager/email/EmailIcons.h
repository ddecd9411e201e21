#pragma once
#include <QIcon>

// The six pictures of the e-mail windows' trees (imlEmailIcons), numbered from 1: 1 a group and
// the root of all groups, 2 a site, 3 an alarm type, 4 an alarm group, 5 a contact, 6 an e-mail group.
namespace EmailIcons {
QIcon image(int number); // a null icon outside 1..6
}
