#pragma once
// Reprinting, or exporting to files, a range of sales delivery notes or sales invoices: the
// checks of the typed numbers and condition, the documents of the range and the loop that prints
// each one through tKDVECLImpressio (one file per document when exporting).
#include "Z72.LlistesDef.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class tZ72DadesDeThread;

// The answers of the reprint dialog.
struct tKDProcessaImprimir {
    QString Canal;  // "C2" delivery notes, "C3" invoices
    QString Serie;  // invoices only
    int DocumentoInicial = 0;
    int DocumentoFinal = 0;
    QString Expresion_Condiciones;  // invoices only: a condition over KDCLI and KDFAC
    tZ72DestiLlista Destino = tZ72DestiLlistaImpressora;
};

// One document of the range.
struct tKDDocumentReimpressio {
    QString Serie;
    int Numero = 0;
    int Idioma = 0;
    int SistemaFacturacio = 0;
};

namespace kdreimpressio {

// The series and number a typed delivery-note number means: a negative number is the absolute
// value in series "_", any other that number in series "A".
void SerieNumeroAlbara(int parTeclejat, QString& parSerie, int& parNumero);
// The customer's name of a typed document; false when there is no such document.
bool ClientDocument(tZ72DadesDeThread* parThread, const QString& parCanal, const QString& parSerie, int parNumero,
                    QString& parNom);
// The typed condition read by the expression grammar over the columns of KDCLI and KDFAC only
// (one expression; ";", comments, another statement or table refused): its SQL with bound
// literals, "1=1" when blank; false with the reason.
bool LlegeixCondicio(tZ72DadesDeThread* parThread, const QString& parText, QString& parSQL, QVariantMap& parParametres,
                     QString& parError);
// The documents of the range, in order, read in a read-only transaction; false with the reason.
bool Documents(tZ72DadesDeThread* parThread, const tKDProcessaImprimir& parProces, QList<tKDDocumentReimpressio>& parDocuments,
               QString& parError);

}  // namespace kdreimpressio

// Prints each document of the range (one run per document, the export file asked once); the
// progress callback gets the document's index and text and answers false to stop. Answers the
// number of documents run.
int ReimprimeixDocuments(const tKDProcessaImprimir& parProces, const QList<tKDDocumentReimpressio>& parDocuments,
                         tZ72Opcions& parOpcions, const std::function<bool(int, const QString&)>& parProgres = {});
