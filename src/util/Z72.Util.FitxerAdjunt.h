#pragma once
#include <QString>

// One file of an attachment: where it is on disk, whether it is a temporary file (deleted once
// the mail no longer needs it) and the name it carries in a sent message.
struct tZ72FitxerAdjunt {
    QString NomDisc;
    bool NomDiscEsTemporal = false;
    QString NomOutlook;
};
