#pragma once
// The "Textos" page of the correspondence window: the folder tree of the text library, the texts
// of the selected folder, the selected text below them, and the commands that create, rename,
// delete, edit, export, print and use texts, and search them by name and content. The question
// dialog that names folders and texts lives here too.
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Operacions.Correspondencia_B.h"

#include <QWidget>
#include <functional>
#include <memory>

class QMenu;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TZ72Correspondencia;
class tZ72EditorRTF;
class tZ72DocumentRTF;

// The dialog that creates, changes and deletes folders and texts. Options: "tipo" ("carpetas" or
// "textos"), "operacion" ("alta", "edicion", "baja"), X_CARPETA1..X_CARPETA5, X_NOMBRE, X_ACCESO,
// X_USUARIO, X_FECHA. Answers "nombre", "Acceso", "fecha" and X_USUARIO (the owner afterwards).
// The text search questions: where to look ("BuscarEn": 0 names, 1 names and contents), whether
// subfolders too ("Subcarpetas") and what ("Valor").
class TZ72CorrespondenciaCercaTextos : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TZ72CorrespondenciaCercaTextos(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("TZ72CorrespondenciaCercaTextos"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    // The answers as the search takes them; false without a value to look for.
    static bool LlegeixRespostes(const tZ72Opcions& parRespostes, QString& parValor, bool& parSubdirs,
                                 bool& parContingut);
};

class tZ72CorrespondenciaPreguntesNomDocument : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72CorrespondenciaPreguntesNomDocument(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

    // The back end the process works through (the main context's by default).
    static inline tZ72Correspondencia_B* BackEnd = nullptr;
    // What the last process ended in.
    static inline tZ72ResultatTextos DarrerResultat = rtt_Ok;
};

// The language text a refusal shows.
int TextIdResultatTextos(tZ72ResultatTextos parResultat);

// Shows a rich text page by page in a modal window.
void MostraPreviewRTF(const tZ72DocumentRTF& parDocument, const QString& parTitol, QWidget* parPare);

class tZ72PaginaTextosCorrespondencia : public QWidget {
    Q_OBJECT
public:
    tZ72PaginaTextosCorrespondencia(TZ72Correspondencia* parFinestra, QWidget* parPare);
    ~tZ72PaginaTextosCorrespondencia() override;

    QTreeWidget* TreeCarpetes = nullptr;
    QTableWidget* ReixaTextos = nullptr;
    QWidget* PanelDetallText = nullptr;
    tZ72EditorRTF* TextosDetallText = nullptr;
    QSplitter* SplitterTextos = nullptr;
    QMenu *PopupMenuCarpeta, *PopupMenuTextos;

    tZ72Correspondencia_B& BackEnd() { return *fB; }

    // Entering the page: the tree is built once, the remembered folder selected.
    void Entra();
    // Leaving the page: a search ends.
    void Surt();
    void OmpleArbreCarpetes();
    void OmpleReixaTextos();
    void MostraDetallTexte();
    void CarregaCarpetaActiva();
    void GravaCarpetaActiva();
    bool PotCrearSubcarpeta(QTreeWidgetItem* parNode) const;
    tZ72CamiCarpeta DonaCamiCarpeta(QTreeWidgetItem* parNode) const;
    QTreeWidgetItem* DonaNodeSeleccionat() const;
    QTreeWidgetItem* NodeDeCami(const tZ72CamiCarpeta& parCami, bool parExacte) const;
    // The current text row (-1 none) and its name.
    int FilaTexte() const;
    QString NomTexte() const;
    bool TextEditable() const;
    bool TextEsborrable() const;
    // Whether the selected folder may be renamed or deleted (never the root).
    bool CarpetaEsborrable() const;
    // Shows or hides the selected text below the grid.
    void CommutaDetall();

    void NovaCarpeta();
    void PropietatsCarpeta();
    void BorraCarpeta();
    void NouTexte();
    void PropietatsTexte();
    void BorraTexte();
    void EditaTexte();
    void UsaTexte();
    void ExportaTexte();
    void ImprimeixTexte(bool parPantalla);
    void BotoF3Click();
    bool CercaTXT_Seguent();
    bool CercaTXT_Anterior();
    void CercaTXT_MostraResultat(const QString& parCoincidencia);
    void CercaTXT_Acaba();
    tZ72CercaTextos& Cerca() { return *fCerca; }
    // The window's bar follows the page's state.
    void RefrescaBotons();

    // Answers in tests: the name dialog (true: accepted, with its answers), messages (text id,
    // text; the button pressed), the rich-text editor (true: saved), the export file name, the
    // search questions (true: accepted with value, subfolders, contents) and printing.
    static inline std::function<bool(const tZ72Opcions& parOpcions, tZ72Opcions& parRespostes)> OnPreguntaNom;
    static inline std::function<int(int parId, const QString& parText)> OnMissatge;
    static inline std::function<bool(QByteArray& parRTF, const QString& parNom)> OnEditaTexte;
    static inline std::function<QString(const QString& parNom)> OnFitxerExportar;
    static inline std::function<bool(QString& parValor, bool& parSubdirs, bool& parContingut)> OnPreguntesCerca;
    static inline std::function<void(const QByteArray& parRTF, const QString& parNom, bool parPantalla)> OnImprimeix;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int Missatge(int parId, const QString& parText, int parBotons = 0);
    bool PreguntaNom(const tZ72Opcions& parOpcions, tZ72Opcions& parRespostes);
    tZ72Opcions OpcionsDialeg(bool parCarpeta, const QString& parOperacio, const tZ72CamiCarpeta& parCami,
                              const QString& parNom, const QString& parAcces, const QString& parUsuari,
                              const QDate& parData) const;
    void OmpleFila(int parFila, const tZ72Correspondencia_InfoTexte& parTexte);
    TZ72Correspondencia* fFinestra;
    std::unique_ptr<tZ72Correspondencia_B> fB;
    std::unique_ptr<tZ72CercaTextos> fCerca;
    bool fArbreConstruit = false;
};
