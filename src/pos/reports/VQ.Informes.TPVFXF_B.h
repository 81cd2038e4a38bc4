#pragma once
// The pre-bill of the keyboard sale window without widgets: the options that the document print
// with a format (TVQTPVFXF) receives for the open document on the screen, and how it reads the
// format answered. The window only gathers what it shows; every number, title and series is
// decided here.
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.System.h"

#include <QString>

class tZ72DadesDeThread;

// What the sale window shows of the document to pre-bill.
struct tVQDocumentPreCompte {
    tTipusDocumentTPV Tipus = etdTPV_Ticket;
    int NumCap = 0;           // V_NUM_CAP of the open document
    int Client = 0;           // the customer number of the header
    QString Cambrer;          // the waiter's (salesman's) edit text
    QString NomClient;        // the party's name as the window shows it
    QString SerieFactura;     // the party's invoice series
    QString NomDocument;      // the document's name as the window shows it ("Ticket", "Factura" ...)
    int IdiomaClient = 0;     // C_IDIOMA of the cached customer
    TColor Color = 0;         // the footer's colour
    QString Caption;          // the window's caption
};

// The print channel whose format group the pre-bill offers: "TK_PARK", "C2" or "C3".
QString CanalPreCompte(tTipusDocumentTPV parTipus);
// The number after parUltim: one more, and 1 again once it reaches 1,000,000 (six digits).
int SeguentNumeroDocumentTPV(qint64 parUltim);
// The options of the pre-bill print ("GrupoFormatos", "{NumeroImpresoraDefUsu}", "{NumeroBandeja}",
// "{NumeroIdioma}", "DescripcioNumero", "DescripcioConcepte", "NumCap", "numerodocumento",
// "Titol", "serie", "Color", "Tipus", "CaptionVentana"). The counters and the last invoice of the
// series are read from the company database (bound values only); a failed read throws Exception.
tZ72Opcions OpcionsDocumentAparcat(tZ72DadesDeThread* parThread, const tVQDocumentPreCompte& parDocument);
// The stored report a "Formato" answer names: "F" + letters and name is a user's modified format
// (module code + "_FMT_" + letters and name); "M" + letters and number a master, which the print
// layer reads as "KD" + the rest; empty stays empty (the user's format of the channel).
QString FormatForcatPreCompte(const QString& parFormato);
