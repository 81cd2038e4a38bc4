#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include <functional>
#include <memory>

class QTimer;
class tZ72ComboBox;
class tZ72Edit;
class tZ72Marc;
class tZ72SeleccioEmpresa_B;
class tZ72StringGrid;
struct tZ72EntradaEmpresa;

// The company selection window: the fiscal year, the grid of that year's companies (their
// names are read while the application is idle) and the company number. It opens the chosen
// company, or in creation mode (operation 1017) creates and deletes companies; in search-only
// mode it only answers the choice in the options "any" and "numempresa".
class TZ72EMPLF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TZ72EMPLF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72EMPLF() override;

    tZ72Label* LExercici = nullptr;
    tZ72ComboBox* ComboBoxExercicis = nullptr;
    tZ72Marc* MarcEmpresa = nullptr;
    tZ72Label* LReixa = nullptr;
    tZ72StringGrid* ReixaEmpreses = nullptr;
    tZ72Label* LNumEmpresa = nullptr;
    tZ72Edit* EditNumEmpresa = nullptr;

    bool EsCreacioEmpreses = false;
    // The user's access group before a company is created.
    QString fAntDretAcces;

    tZ72SeleccioEmpresa_B& BackEnd() const { return *fBackEnd; }

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void CarregaIdioma() override;

    void OmpleExercicis();
    void OmpleReixaEmpreses();
    // One turn of the idle filler of names; false when nothing is left to fill.
    bool CompletaInfoEmpreses();
    bool OmplintNoms() const;

    void ButtonINTClick();
    void BotoSUPClick();
    void BotoF3Click();
    void BotoF4Click();
    // The company list with the year chosen (filled by the reports' layer; empty: not available yet).
    static inline std::function<void(const QString& parExercici)> OnMostraLlistaEmpreses;
    // The newest duplicate of a company (year, number) a user could restore it from, as its date
    // and time for the user; empty when there is none or it cannot be known (installed by the
    // duplicates' windows). A company without one is deleted only once the user confirms that
    // there is no other copy either.
    static inline std::function<QString(const QString& parExercici, const QString& parNumEmpresa)> OnDuplicatEmpresa;
    void Boto2LinAClick();
    void RetornaFocusNumEmpresa();
    // Leaving the year combo: a short year is completed and its item selected.
    void ComboBoxExercicisExit();

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    // The grid row of the typed number (the current row with an empty edit); -1 when none.
    int FilaNumeroEscrit() const;
    QList<tZ72EntradaEmpresa> FilesReixa() const;
    void ObreEmpresa(int parFila);
    void CreaEmpresaNova();
    int Missatge(int parIdTexte, const QString& parTexte, int parTipus, int parBotons, int parBotoDefecte,
                 const QString& parTitol = QString());
    void EnfocaNumEmpresa();
    void AturaOmplidor();

    std::unique_ptr<tZ72SeleccioEmpresa_B> fBackEnd;
    QTimer* fOmplidor = nullptr;
    QString fTextExercici;
    bool fBotoINTActiu = false;
    bool fBotoSUPActiu = false;
    bool fBotoF3Actiu = false;
    bool fBotoF4Actiu = false;
    bool fBoto2LinVisible = false;
    bool fSUPBloquejat = false;
    int fSeleccioInici = 0;
    int fSeleccioLlargada = -1;
};

// Shows the company selection modally: operation 1016, or 1017 (create and delete) when
// parCreacio is true. parServidor is carried for the caller only.
void MostraSeleccioEmpresa(const QString& parServidor = QString(), bool parCreacio = false);

// The company picker of the company prompts: shows the window in search-only mode and answers
// the modal result; on OK parExercici and parNumEmpresa hold the choice, otherwise 0 and empty.
int SeleccionaEmpresa(const QString& parServidor, bool parMostrarNNNN, bool parPermetCanviarAny,
                      bool parOcultarActiva, const QString& parPrograma2, bool parPermetCanviarDisc,
                      int& parExercici, QString& parNumEmpresa);

// Whether the converter of the previous generation is installed for this product (folder
// code; the files are looked up under the install root).
bool HiHaConvertidorEmpreses(const QString& parCodiCarpeta);
