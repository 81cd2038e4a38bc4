#pragma once
// The writer of one Facturae 3.2 file from one sales invoice: the two parties with their
// administrative centres, the batch, the header, taxes, totals, notes and legal literal, the lines
// and the instalments. It works on the invoice's data gathered by the print run (no database, no
// widgets); bad input gives a message and no file.
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Vendes.FacturaE.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

struct tFacturaEDades {
    // Rows by upper-case column name: the company settings (KDINI), the invoice header (KDFAC),
    // the customer (KDCLI). An optional column the table lacks is simply absent.
    QVariantMap Empresa, Factura, Client;
    // The print run's line table, in order, and the invoice's receipts (KDREV). The amounts
    // come from the stored footer of the header and from these lines.
    QList<QVariantMap> Linies, Rebuts;
    // VAT of bands 1-3, surcharge of bands 1-3, withholding (the header's own rates replace them
    // where it has them).
    tKDPercentatgesIVA NIvas{};
    // The customer's tariff shows prices with VAT; the sales side computes quantities by formula.
    bool PreusAmbIva = false;
    bool QuantitatsPerFormula = false;
    // The date an unreadable period date becomes.
    QDate Avui = QDate::currentDate();
};

// Fills an inactive document (flags, activation and every element); false with the reason when the
// data cannot make a valid file.
bool OmpleDocumentFacturaE(tFacturaE& parDoc, const tFacturaEDades& parDades, QString& parError);
// The whole file as UTF-8 XML; empty with the reason on bad input.
QByteArray GeneraXMLFacturaE(const tFacturaEDades& parDades, QString& parError);

// The parts of the writer, open for their own checks.
// Individual (F) or legal entity (J) from a tax identification number (a leading "ES" counts).
tPersonTypeCode TipusPersonaDeNIF(const QString& parNIF);
// A person's name split into given name, first and second surname ("Surnames, Name" or
// "Name Surnames"); the surnames are split only for Spanish addresses.
void SeparaNomFacturaE(const QString& parNom, bool parEspanya, QString& parNomPila, QString& parCognom1,
                       QString& parCognom2);
Money ImportNetLiniaFacturaE(int parTarifa, int parDescompteGeneral, int parDescompteLinia, Money parImport);
// A reference row ("NP:1234 05/03/18"): the reference and its date, the invoice date when the
// date cannot be read.
void LlegeixReferenciaData(const QString& parText, const QDate& parDataFactura, QString& parReferencia,
                           QDate& parData);
