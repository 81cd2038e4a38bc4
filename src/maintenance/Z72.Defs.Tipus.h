#pragma once
#include <QString>

// Kind of a backup archive or of a program file sent by mail.
enum tZ72TipusCopiaSeguretat {
    tcsCopiaSeguretat = 0,           // every table of one company database
    tcsCopiaSeguretat_Imatges = 1,   // shared pictures and attachments (ANEXOS)
    tcsCopiaSeguretat_Textos = 2,    // correspondence texts (TEXTOS)
    tcsCopiaSeguretat_Informes = 3,  // report designs (DOCUMENTOS)
    tcsCopiaSeguretat_Terminals = 4, // users and access rights (ACCESOS, USUARIOS)
    tcsComunicacions = 5,            // rows chosen by a list of sources
    tcsComptabilitzacio = 6,         // accounting transfer (mail only)
};
