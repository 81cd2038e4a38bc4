#pragma once
#include <QString>
#include <QStringList>

class tZ72ComboBox;
class tZ72DadesDeThread;

// Fills a combo with the print formats of the groups (masters, then the users'), the format code
// as each entry's stored value; at most 30 rows drop down.
void DonaFormatsGrup(tZ72ComboBox* parCombo, const QString& parGrups, QStringList& parCache,
                     tZ72DadesDeThread* parThread);
// Renames the master entries of a filled combo with their names in the program language; the
// selection stays.
void OmpleComboFormatsTerminal(tZ72ComboBox* parCombo, const QString& parGrups);
