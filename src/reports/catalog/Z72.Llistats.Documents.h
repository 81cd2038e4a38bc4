#pragma once
// The stored report documents of a report group (table DOCUMENTOS of the common report-list connection):
// modified formats of fixed reports and the user-programmed lists, texts and charts. Every statement binds
// its group codes, names and user; a user who is not supervisor never reads, changes or deletes another
// user's private ("V") documents, nor changes another user's read-only ("R") ones; a change keeps the
// document's owner, and only the owner or the installation's supervisor changes its access. Failures are results:
// nothing here throws, and a caller changes its grids only after success.
#include "Z72.FinestresDef.Llistats.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dal {
class Connection;
}

// Who is asking, and the product's codes.
struct tZ72ContextLlistes {
    QString Programa2;
    QString Programa2B;
    QString Usuari;
    // The installation's supervisor (never a company's "Supervisor" group: the documents are the whole
    // installation's).
    bool EsSupervisor = false;
};

// One stored document as the grids need it (texts trimmed).
struct tZ72DocumentLlistat {
    QString Grup;
    QString Nom;
    QString Acces;
    QString Usuari;
};

// The three grids of the report-list window. Fixed rows: label and caption, mark. User-list and chart
// rows: kind ("0" list, "1" text, "2" chart), caption or name, group code, "1" on a master row, access code
// ("r" for another user's read-only document).
struct tZ72ReixesLlistes {
    QList<QStringList> Fixes;
    QList<QStringList> LProg;
    QList<QStringList> GProg;
};

// What a catalogue declares, with its captions already read.
struct tZ72CatalegLlistes {
    tZ72ArrayDefLlistesFixes Fixes;
    QStringList CaptionsFixes;
    tZ72ArrayDefLlistesUsuari LlistesUsuari;
    QStringList CaptionsLlistesUsuari;
    tZ72ArrayDefGraficsUsuari GraficsUsuari;
    QStringList CaptionsGraficsUsuari;
};

// Every group code whose documents belong to the catalogue, each once, in catalogue order.
QStringList CodisGrupCataleg(const tZ72CatalegLlistes& parCataleg, const tZ72ContextLlistes& parContext);

// The stored documents of those groups that the user may see, ordered by group and name. False with the
// engine's message when the statement failed.
bool LlegeixDocumentsGrups(dal::Connection& parConnexio, const QStringList& parCodis,
                           const tZ72ContextLlistes& parContext, QList<tZ72DocumentLlistat>& parDocuments,
                           QString* parError = nullptr);

// The grids: master rows from the catalogue, then each stored document after the rows of its group; a
// document whose group has no master row is left out; a fixed report with a stored format gets "*".
tZ72ReixesLlistes ConstrueixReixesLlistes(const tZ72CatalegLlistes& parCataleg,
                                          const QList<tZ72DocumentLlistat>& parDocuments,
                                          const tZ72ContextLlistes& parContext);

// Whether the user may change or delete a stored user document with that access code ("r" as the grid
// shows another's read-only one) and owner.
bool PotModificarDocumentUsuari(const QString& parAcces, const QString& parPropietari,
                                const tZ72ContextLlistes& parContext);

enum tZ72ResultatDocument {
    rdOk,
    rdNomBuit,            // message 1736
    rdNomMaster,          // message 1739
    rdOrigenInexistent,   // message 1735
    rdNomRepetit,         // message 1734
    rdNoPermes,           // another user's read-only or private document
    rdPreguntaProhibida,  // a free-text question named like SQL the report reads
    rdFormatIllegible,    // the stored or master format could not be read: nothing written
    rdErrorBD,            // the statement failed; the engine's message in the error text
};

// Deletes every stored format of a fixed report (all its group codes). rdOk also when none was stored.
tZ72ResultatDocument EsborraFormatsLlistaFixa(dal::Connection& parConnexio, const QStringList& parCodis,
                                              QString* parError = nullptr);
// Deletes one stored user list, text or chart. A user who is not supervisor deletes only documents that
// are theirs or open to everybody ("U"): anything else is rdNoPermes and nothing is deleted.
tZ72ResultatDocument EsborraDocumentUsuari(dal::Connection& parConnexio, const QString& parGrup, const QString& parNom,
                                           const tZ72ContextLlistes& parContext, QString* parError = nullptr);

// The stored format of a document; false when there is no such row or the statement failed.
bool LlegeixFormatDocument(dal::Connection& parConnexio, const QString& parGrup, const QString& parNom,
                           QByteArray& parFormat, QString* parError = nullptr);

// Reads a master format of the built-in report archive by report name; false when it has none.
using tZ72LectorMaster = std::function<bool(const QString& parNom, QByteArray& parFormat)>;

// What the properties dialog of a user list saves.
struct tZ72PropietatsDocumentUsuari {
    QChar Tipus = u'L';        // "L" list, "T" text, "G" chart
    QString Grup;              // group of the catalogue ("CLI")
    QString NomOriginal;       // the row's name (a master row's caption)
    bool EsNou = false;        // a new document: a copy of the selected row under the new name
    bool EsMaster = false;     // the selected row is the group's master
    QString Nom;               // the new name
    QString Acces = QStringLiteral("U");
    QString Condicio;          // the user condition stored in the format
};

// Creates or renames a user document: its format (the master's or the selected row's) gets the new
// condition and is written under the new name, access and the current user, in one transaction.
tZ72ResultatDocument GravaDocumentUsuari(dal::Connection& parConnexio, const tZ72PropietatsDocumentUsuari& parPropietats,
                                         const tZ72ContextLlistes& parContext, const tZ72LectorMaster& parMaster,
                                         QString* parError = nullptr);
