#pragma once
#include "Z72.Finestres.Manteniment_B.h"
#include "Z72.Finestres.Manteniment.h"

#include <QPointer>

class QDialog;
class tZ72Marc;
class TZ72MANTRF_B;

// Framework messages of the record window.
inline constexpr int WM_CodiGravat = 0x70B;        // the code field saved on exit: focus the next field
inline constexpr int WM_ClicaBotoFIN = 0x70C;      // entering the confirm button saves
inline constexpr int WM_AnnexosCanviats = 0x6EE;   // a record's attachments changed: reload the card image

// The record maintenance window: one table of the dictionary, one record at a time, reached
// by the code typed in Codi. Enter on a known code shows the record; a new code creates the
// record at once with its default values; the bar moves between records, inserts a copy under
// a new code, deletes, undoes a field and saves. Changes are saved when the user leaves the
// record (another code, a move, closing), after an optional question.
//
// Concurrent changes are never lost: when another user changed the record since it was shown,
// the user chooses between keeping his changes (written over the other's), taking the other's
// version, or going on editing; a record another user deleted is created again only when the
// user asks for it.
class TZ72MANTRF : public tZ72MantMDIF {
    Q_OBJECT
public:
    TZ72MANTRF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72MANTRF() override;

    tZ72Marc* MarcGeneral = nullptr;
    tZ72Label* LabelDescrip = nullptr;
    tZ72Edit* Descrip = nullptr;
    QLabel* ImatgeProcesEnCurs = nullptr;
    QLabel* ImatgeInfoCampsAfegits = nullptr;
    QWidget* PanellImatgeFitxa = nullptr;
    QLabel* ImatgeFitxa = nullptr;

    bool PermetreAltes = true;
    bool PermetreBaixes = true;
    bool PermetreModificarCodi = false;
    bool fUnSolRegistre = false;
    bool fSemaforFentMoure = false;
    bool fCalEditarTotsElsCampsAlModificar = false;
    // A query by example is active.
    bool BuscantSequencial = false;
    QWidget* fUltimControl = nullptr;
    bool fCacheHiHaAlgunCampExtraPle = false;
    // The code of the record a creation by reference started from.
    QString fCodiReferencia;

    TZ72MANTRF_B* BackEnd() const;
    void SetBackEnd(TZ72MANTRF_B* parBackEnd);

    // Creates a record from the code and the editors; false with the kind of the failure.
    virtual bool ExecutaAlta(tZ72BDError& parTipusError);
    virtual void TornaAlCodi();
    // Saves a modified record: mrYes saved or nothing to save, mrNo not saved, mrCancel refused.
    virtual int GravaModificacions(bool parPregunta, bool parForcat);
    virtual void OrdenaPerCampActiu();
    virtual void NotificacioLecturaRegistre();
    virtual void NotificacioGravacioRegistre(tEstat parNouEstat);
    // The status line's word for the record just saved: its code and description.
    virtual QString TextRegistreGravat() const;
    // The window's rules over the whole record, run before each save once the values are
    // final; false refuses the save (the window says why and focuses the faulty field).
    virtual bool ComprovaRegistre();
    // Reports a failed save or creation and focuses the faulty field.
    virtual void MostraErrorGravacio(tZ72BDError parTipusError, const QString& parCamp);
    void PosaUltimControl(QWidget* parControl);
    void RefrescaValorsCarregats();
    // Asks the back end for the record's card picture: the picture panel shows when it drew one.
    void CarregaImatgeFitxa();

    // The bar buttons and the code field.
    virtual void BotoINIClick();
    virtual void BotoFINClick();
    virtual void BotoINSClick();
    virtual void BotoSUPClick();
    virtual void BotoANTERIORClick();
    virtual void BotoSeguentClick();
    virtual void BotoF3Click();
    virtual void BotoINTExit();
    // Enter in the code field; true when the key was used.
    virtual bool CodiKeyDown(int parKey);
    virtual void CodiExit();

    // Whether the record has attachments (the card image's mark).
    bool HiHaImatgesoAnnexesAnnexes() const;
    void EsborraAnnexesRegistre();
    // The attachments of record parAntic follow a record created from it by reference (copied)
    // or saved under a new code (moved); a failure is told to the user.
    void CopiaAnnexesRegistre(const QString& parAntic, const QString& parNou, bool parMou);
    // The code of the current record of the window's dataset (empty without one).
    QString CodiRegistreActual() const;
    bool HiHaAlgunCampExtraPle();
    // Shows the card image full screen; nothing for an empty picture.
    void MostraZoomImatge();

    // Editing a record shown takes its record lock first: while another workstation (or window)
    // holds it the record stays shown only, and the user is told who holds it. The lock is freed
    // once the record is no longer being edited.
    void SetEstat(tEstat Value) override;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    bool PotTancarTaules() override;
    void TancaTaules() override;
    void PosaTotEnBlanc() override;
    void CarregaLlistaObjectes() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool FormCloseQuery() override;

    void CodiEnter() override;
    void BotoINTEnter() override;
    void BotoINTClick() override;
    void BotoConfigClick() override;
    void PageControlChange() override;

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void ColocaControls() override;

    // Whether a bound editor differs from its read value.
    bool EditorModificat(QObject* parEditor) const;
    // A question or message of the window: the language text, or the fallback while missing.
    int Missatge(int parId, const QString& parDefecte, int parTipus, int parBotons, int parBotoDefecte);
    // Moves the back end and shows the record; false when it did not move.
    bool Mou(tZ72MantenimentMoviment parMoviment);
    void MouDesDelBoto(tZ72MantenimentMoviment parMoviment);
    // After a save lost its connection: says so and what was not saved and, when the person asks for it,
    // connects again. True once connected again (the save is repeated); false when it stays unsaved.
    bool OfereixReconnexio();
    // Takes the record lock of the record shown; when another holds it, says who (unless
    // parSilenci) and answers false. Refused, the record's editors take no typing until the lock
    // is taken; taken then, they show the record as it is stored now.
    bool BloquejaRegistrePerEditar(bool parSilenci);
    // Makes the bound editors (but the code) refuse typing, or gives them back what they took.
    void PosaEditorsNomesLectura(bool parNomesLectura);
    // Checks again the modified fields whose value was refused when they were left; false (the
    // first of them focused) while one still is.
    bool ComprovaCampsRefusats();
    // Handles a save refused because another user changed or deleted the record.
    int ResolConflicte(bool parEsborrat, const QString& parCamps);
    // F3 with nothing typed to search by: the search window over the window's table, from the
    // focused field; the code chosen is entered in the code field.
    void BuscaAmbFinestra();
    // Empties the search values of the editors.
    void BuidaValorsBusca();
    void EnfocaCodi();
    void EnfocaBotoINT();
    void EnfocaSeguentDeCodi();

private:
    QPointer<QDialog> fZoomImatgeForm;
    tZ72BDError fDarrerErrorAlta = bdErr_No;
    // The editors made read-only (or disabled) while another holds the record shown.
    QList<QPointer<QWidget>> fEditorsNomesLectura, fEditorsDesactivats;
    bool fRefusatPerBloqueig = false;
    // The record just taken is shown again as stored: showing it frees no lock.
    bool fMantenintBloqueig = false;
};
