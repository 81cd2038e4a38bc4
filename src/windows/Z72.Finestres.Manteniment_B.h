#pragma once
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.FillaMDI_B.h"
#include "Z72.Finestres.Vincles.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class tZ72BDLock;
class tZ72DadesDeThread;
struct tZ72DefTaula;
namespace dal {
class Query;
}

// Moves of a maintenance window through its table.
enum tZ72MantenimentMoviment {
    t40MRM_Primer,
    t40MRM_Anterior,
    t40MRM_Seguent,
    t40MRM_Ultim,
    t40MRM_BuscarCodi,
    t40MRM_IniciaBuscar,
    t40MRM_CancelaBuscar,
    t40MRM_RegActual,
};

// Gives a record just appended the default value of each field as the table was created with
// it (the dataset writes every column, so the column defaults of the database do not apply).
void PosaValorsPerDefecteCamps(tZ72Taula& parTaula, const tZ72DefTaula& parDefTaula);

// The data half of a maintenance window: owns the window's table, opens it with the company,
// moves through its records (also inside a search built from the editors), saves the editors
// into the current record, creates and deletes records. It sees the window only as a list of
// editors; rights and attachments reach it through the hooks below.
//
// Concurrent changes by other workstations are noticed by re-reading: a save re-reads the
// record first and refuses (kind bdErr_NingunRegistroActualizado) when another user changed or
// removed it since it was shown, leaving the editors as typed; a delete re-reads and refuses
// when the record moved or went.
class tZ72MantMDI_B : public tZ72FillaMDIF_B {
    Q_OBJECT
public:
    explicit tZ72MantMDI_B(QObject* aOwner = nullptr);
    ~tZ72MantMDI_B() override;

    // When set, storing writes every bound editor, changed or not.
    bool fIgnoraVOriginal = false;
    // The maintained table; made by ObraTaules on the table named NomTaula, freed by TancaTaules.
    std::unique_ptr<tZ72Taula> Taula;
    // Back end of a grid window: saving does not store the editors (the grid writes its rows).
    bool EsmantenimentReixa = false;
    // Name of the maintained dictionary table, set by the descendant before ObraTaules.
    QString NomTaula;
    // Columns the table's records are browsed in, before its key (empty: key order); set by the
    // descendant before ObraTaules.
    QStringList CampsOrdre;
    // Database context; null for the main thread's.
    tZ72DadesDeThread* DadesDeThread = nullptr;

    // Whether the user may modify records (parAlta: may create); unset: yes. The window asks
    // the access rights of its operation.
    std::function<bool(bool parAlta)> OnPotModificar;
    // Attachments of a record whose code changed (moved) or that was copied to a new code;
    // called only after the record was posted, and only when the company has attachments on.
    std::function<void(const QString& parTaula, const QString& parCodiAntic, const QString& parCodiNou)> OnMouAnnexos;
    std::function<void(const QString& parTaula, const QString& parCodiAntic, const QString& parCodiNou)> OnCopiaAnnexos;
    // Set by the window after the user chose to keep his changes over another user's: the next
    // Grava writes them anyway (the flag clears itself).
    bool fSobreescriuCanvisAltres = false;
    // Text of the last failure of Grava or AltaRegistre for the window to show (empty when none).
    QString MissatgeError;
    // Whether the last Grava failed because the table's connection was lost (the link, or the session
    // ended by the server): nothing was written, the editors keep what was typed.
    bool ConnexioPerduda = false;
    // Whether the table works on a connection of the main context (its common database, or its
    // company's: parEmpresa), the one that can be opened again from the session.
    bool TaulaEnConnexioPrincipal(bool& parEmpresa) const;

    void ObraTaules() override;
    void TancaTaules() override;

    // Moves and shows the record in the editors; false (editors untouched) when the move
    // reached an end, found nothing, or the table is empty.
    virtual bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj);
    // Saves the editors into the current record; false with the kind and field of the failure.
    virtual bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError);
    // Deletes the current record and shows its neighbour; false, with nothing deleted, when
    // another user moved or removed the record. Engine errors are raised.
    virtual bool Esborra();
    // Stores the editors into a table's current record (null: Taula).
    virtual void fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj,
                                                       tZ72Taula* parTaula = nullptr);
    // Stores the changed edits into the same-named parameters of a query, typed by the fields
    // of dictionary table parNumTaula; the caller executes it once per row.
    virtual void fActualitzaDeValorsEditorsACampsTaula3(const tZ72LlistaObjectes& parLlistaObj, dal::Query& parQuery,
                                                        int parNumTaula);
    // Shows a table's current record (null: Taula) in the editors.
    virtual void CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula = nullptr);

    // Creates a record from the editors: parNou a fresh record with the table's default values
    // applied, else a copy of the record shown with the values typed. False with the kind and
    // field for a duplicate code, a missing value or a reference to a record that does not
    // exist (nothing is emptied: the user corrects the field); other failures are raised.
    bool AltaRegistre(const tZ72LlistaObjectes& parLlistaObj, bool parNou, QString& parCampError,
                      tZ72BDError& parTipusError);
    // Refreshes the active state and reference values of the editors.
    void ActualitzaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, bool parNouRegistre);

    // The search filter the editors state now (empty when none), in the filter language, and
    // the same condition for the engine.
    QString FiltreBusca(const tZ72LlistaObjectes& parLlistaObj) const;
    // Whether a search is on.
    bool EnBusca() const { return fFiltrat; }

    // Record lock while a record is edited: the logical lock between workstations of the
    // record shown (its table and key), holding the user's code. True when this back end holds
    // it now, or when the table needs none (a table outside the main context's company and
    // common databases) or the connection is gone (the save then says so). False when another
    // workstation or window holds it: parTitular is then the holder's user code (empty when the
    // lock records none). Taking the lock of another record first frees the one held.
    bool BloquejaRegistre(QString& parTitular);
    // The same for a record given by its key (a document of a header-and-lines window by its code).
    bool BloquejaClau(const QVariantList& parClau, QString& parTitular);
    // The key whose record lock is held; empty when none.
    QVariantList ClauBloquejada() const { return fClauBloquejada; }
    // Frees the record lock held, if any.
    void DesbloquejaRegistre();
    // Whether the record lock of the record shown is held.
    bool RegistreBloquejat() const;
    // The lock id of a record of a table: the table's name, "=" and the key values, or, past the
    // 15 characters a lock id holds, "#" and a digest of that text.
    static QString IdBloqueigRegistre(const QString& parTaula, const QVariantList& parClau);

    tZ72DadesDeThread& Context() const;
    // Dictionary entry of the table (null when not in the dictionary).
    const tZ72DefTaula* DefTaula() const;

    // Takes the stored values of these fields as the shown ones (written by the window's own
    // tools, not by another user); only while the record is not being edited in the table.
    void PrenCampsMostrats(const QStringList& parCamps);
protected:
    bool PotModificar(bool parAlta) const { return !OnPotModificar || OnPotModificar(parAlta); }
    bool AnnexosActivats() const;
    // The filter every read of the table keeps (the article with code 0 is never shown); a back
    // end whose records are kept apart (a user's own) gives its own.
    virtual QString FiltrePerDefecte() const;
    void TreuBusca();
    QVariantList ClauActual() const;
    bool VesAClau(const QVariantList& parClau);
    // The key of the record to show once the current one (at parClau) is deleted: the next, else the
    // one before (empty when none); the dataset is left on parClau. False when that record is gone.
    bool ClauVeina(const QVariantList& parClau, QVariantList& parVeina);
    // Remembers the record as shown, to notice later changes by other users.
    void PrenRegistreMostrat();
    // Fields of the shown record that differ in the database now; sets parEsborrat when the
    // record is no longer there.
    QStringList CanvisAltresUsuaris(bool& parEsborrat);

private:
    void ConstrueixFiltre(const tZ72LlistaObjectes& parLlistaObj, QString& parFiltre, QString& parSQL) const;

    bool fFiltrat = false;
    std::unique_ptr<tZ72BDLock> fBloqueig;
    QVariantList fClauBloquejada;
    QVariantList fClauMostrada;
    QVariantList fRegistreMostrat;
};
