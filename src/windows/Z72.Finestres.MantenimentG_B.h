#pragma once
#include "Z72.Finestres.Manteniment_B.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class tZ72StringGrid;
namespace dal {
class Transaction;
}

// The values of the records a grid save inserts, one map (field name -> value) per record,
// in insertion order.
using tZ72FilesInsercio = QList<QVariantMap>;

// The data half of a window that maintains documents made of a header and a grid of lines:
// every record of the table is one line and repeats the document's key fields. Finds the
// first, last, previous and next document, loads one into the header editors and the grid,
// and replaces a document's stored lines by the grid's rows.
//
// The document is described by a key-and-order field list ("L_CANAL;L_SERIE;L_NUM_DOC;*L_LINEA"):
// the fields before the first entry starting with "*" or "+" are the key, the whole list
// without those marks is the order of the lines.
//
// Saving runs in the back end's own transaction on the company connection, never in the
// connection's default one, so that another window's open work is neither committed nor
// rolled back by it: the deletion of the stored lines and the inserts commit together or not
// at all. Values typed in the header only ever reach the engine as bound parameters.
class TZ72MantGridF_B : public tZ72MantMDI_B {
    Q_OBJECT
public:
    explicit TZ72MantGridF_B(QObject* aOwner = nullptr);
    ~TZ72MantGridF_B() override;

    // The first and last movements keep to the documents matching the header's typed values.
    bool PrimerUltimTenirEnComptaCodi = true;
    // The line-number field, renumbered 1, 2, 3 ... on save; empty: no numbering.
    QString CampLINEA;
    // Error kind found while the lines were inserted.
    tZ72BDError ReconcileError = bdErr_No;
    // Engine message of the last failed save or deletion (empty when none).
    QString MissatgeErrorGrava;
    // Times a statement that met a locked row is run again before the save gives up.
    int ReintentsBloqueig = 3;
    // Seconds a statement of a save waits for a row locked by another workstation.
    int SegonsEsperaBloqueig = 1;

    void ObraTaules() override;
    void TancaTaules() override;

    // The key fields of a key-and-order list (an empty list: the table's first field).
    void DescomposaLlistaCamps(const QString& parLlista, QStringList& parCamps) const;
    // The order of the lines: the whole list without "*" and "+".
    QStringList CampsOrdre(const QString& parLlista) const;

    // Hook before a line record is inserted by GravaReixa (its values so far in parValors).
    virtual void fAPuntFerPost(const tZ72LlistaObjectes& parLlistaObj, QVariantMap& parValors);
    // Hook after an insert row of GravaReixa3 was filled.
    virtual void fAPuntFerPost3(const tZ72LlistaObjectes& parLlistaObj, tZ72FilesInsercio& parFiles, int parIndex);
    // The condition the typed header values give, with its bound values (names "F1", "F2"...).
    virtual void PreparaFiltrePrimerUltim(const tZ72LlistaObjectes& parLlistaObj, QString& parCondicio,
                                          QVariantMap& parParametres);
    // The key values shown in the header, one per key field (unassigned when no editor).
    virtual void CalculaClauDocumentAPantalla(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista,
                                              QVariantList& parValors);
    // A field of the table's current record into a cell; false when the column is not bound.
    virtual bool LlegeixCelda(tZ72StringGrid* parGrid, int parCol, int parRow);
    // A cell into the field of the current record of the back end's table.
    virtual bool EscriuCelda(tZ72StringGrid* parGrid, int parCol, int parRow);
    // A cell into the field of the current record of another dataset.
    virtual bool EscriuCelda2(tZ72StringGrid* parGrid, int parCol, tZ72Taula& parTaula, int parRow);
    // A cell into one insert row, typed by the column's field in the dictionary.
    virtual bool EscriuCelda3(tZ72StringGrid* parGrid, int parCol, QVariantMap& parValors, int parRow);
    // Whether lines carry long descriptions split over continuation records.
    virtual bool fHiHaDescripcioLlarga(QString& parCampDescripcio, QString& parCampMarca);
    // Whether a grid row is saved as a line plus a continuation line.
    virtual bool fCalDesdoblarPossibleDescripcioLlarga(tZ72StringGrid* parGrid, int parRow, QString& parCampMarca,
                                                       QString& parTextContinuacio, QString& parCampDescripcio);

    using tZ72MantMDI_B::Moure;
    // Finds a document and, with parCarrega, shows it in the header and the grid; false with
    // everything left as it was when there is none.
    virtual bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj, bool parCarrega,
                       const QString& parLlista, tZ72StringGrid* parGrid);
    // Replaces the stored lines of the document by the grid's rows (one insert per record).
    virtual bool GravaReixa(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                            tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista);
    // The same, continuation lines carrying no quantity, price, discount, tax or article.
    virtual bool GravaReixa3(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                             tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista);
    // Deletes the stored lines of the document in the header; false, deleting nothing, when a
    // key field has no header editor (the condition would reach other documents).
    virtual bool EsborraoRenombra(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista, bool parRenombrar);
    // The query of a movement, with its bound values.
    virtual void ConstrueixConsulta(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj,
                                    QString& parSQL, QVariantMap& parParametres, const QString& parLlista);
    // Creates a record from the editors, without default values.
    virtual bool Alta(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError);

    // The back end's own transaction (the caller may start it to save several things together).
    dal::Transaction& Transaccio();
    // The key fields of the list that no header editor is bound to.
    QStringList CampsClauSenseEditor(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista) const;

protected:
    // Fills the insert rows of the grid; parComplet: continuation rows carry every column.
    void OmpleFilesInsercio(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, bool parComplet,
                            bool parAmbHook3, tZ72FilesInsercio& parFiles);
    // The typed value of a text for a dictionary field (numbers, dates, texts).
    QVariant ValorPerCamp(const QString& parCamp, const QString& parText) const;

private:
    bool GravaComu(const tZ72LlistaObjectes& parLlistaObj, tZ72StringGrid* parGrid, QString& parCampError,
                   tZ72BDError& parTipusError, bool parEsborrarAbans, const QString& parLlista, bool parArray);
    // Runs one statement in the transaction, retrying a bounded number of times on a lock.
    bool ExecutaAmbReintents(const QString& parSQL, const QVariantMap& parParametres, dal::DbError& parError);
    // Deletes the document's lines inside the transaction; false on an engine error.
    bool EsborraLiniesDocument(const tZ72LlistaObjectes& parLlistaObj, const QString& parLlista, dal::DbError& parError);
    // Kind and field of an engine failure of an insert.
    void ClassificaError(const dal::DbError& parError, tZ72BDError& parTipus, QString& parCamp) const;
    // The header editors' values for the insert rows.
    void ValorsCapcalera(const tZ72LlistaObjectes& parLlistaObj, QVariantMap& parValors) const;
    void PrenValorsLlegitsCapcalera(const tZ72LlistaObjectes& parLlistaObj);

    std::unique_ptr<dal::Transaction> fTransaccio;
};
