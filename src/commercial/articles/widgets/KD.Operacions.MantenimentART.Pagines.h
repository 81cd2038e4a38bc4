#pragma once
#include "KD.Defs.ReixaLinies.h"
#include "Z72.Util.Money.h"

#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QSplitter;
class QToolButton;
class tKDARMF_B;
class tZ72DBGrid;
class tZ72Label;
class tZ72StringGrid;
struct tZ72GridPropietatsCelda;

// The article window's summary page body: entries, exits and balance month by month of the
// previous and the current fiscal year, with the yearly totals. It asks the back end only while
// it is the page on show (EsPaginaActiva).
class tKDPaginaResumArticle : public QWidget {
    Q_OBJECT
public:
    explicit tKDPaginaResumArticle(QWidget* parent = nullptr);

    // The back end (not owned); nullptr leaves the grid empty.
    tKDARMF_B* fDades = nullptr;
    // Whether the summary page is the page shown; without it, always.
    std::function<bool()> EsPaginaActiva;
    // Add up every size and colour variant of the article's base.
    bool fMostraResumsGlobalsTallesColors = false;

    tZ72Label* TexteGlobalIndividual = nullptr;
    QFrame* TitolResum = nullptr;
    QLabel* ExerciciAnterior = nullptr;
    QLabel* ExerciciActual = nullptr;
    tZ72StringGrid* ReixaResum = nullptr;
    QFrame* TotalResum = nullptr;
    QLabel *EntradaAA = nullptr, *SalidaAA = nullptr, *SaldoAA = nullptr;
    QLabel *EntradaN = nullptr, *SalidaN = nullptr, *SaldoN = nullptr;

    void RefrescaResum();
    void CarregaResum();
    void AjustaColumnesResum();
    void PosaTitolsFilesResum();
    // One total: the amount with the quantity decimals, empty for zero, red when negative.
    void PosaImportEtiqueta(QLabel* parEtiqueta, Money parImport);
    void ReixaResumObtePropietatsCelda(int parCol, int parRow, tZ72GridPropietatsCelda& parPropietats);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int AmpleColumna() const;
    QList<QFrame*> fSeparadors;
};

// The document of an operation row.
struct tKDDocumentOperacio {
    QString Canal;
    QString Serie;
    qint64 NumDocument = 0;
    qint64 NumAlbara = 0;
    qint64 NumClientProveidor = 0;
    QString NumFacturaProveidor;
};

// The article window's detail page body: every document line of the article (or, switched, its
// warehouse transfers) in server-mode grids with computed columns, the user's filter, and a
// document panel that lists the lines of the selected row's document.
class tKDPaginaOperacionsArticle : public QWidget {
    Q_OBJECT
public:
    explicit tKDPaginaOperacionsArticle(QWidget* parent = nullptr);

    // The back end (not owned).
    tKDARMF_B* fDades = nullptr;
    // Called after anything that changes which buttons apply, and with the focus position of
    // the grid the user moved in (0 operations grids, 1 lines grid).
    std::function<void()> OnRefrescaBotonera;
    std::function<void(int)> OnPosicio;
    // Whether the F2 button (go to the document) is enabled; without it, always.
    std::function<bool()> BotoF2Actiu;
    // Opens a document in the document window; without it the user is told it is not there yet.
    std::function<void(bool parVendes, const QString& parCanal, const QString& parSerie, const QString& parNumero,
                       const QString& parNumeroClientProveidor)>
        OnObreDocument;

    double fPercentPanellOperacions = 0;
    bool fMostraTraspassos = false;
    QString fFiltreOperacions;
    QString fUltimUsuariOperacions;
    QString fCanalDocument;
    int fOpcionsEspecials12 = 0, fOpcionsEspecials1 = 0, fOpcionsEspecials2 = 0;
    tKDVECLConfColumnesaReixa fVeclConfCol;

    QSplitter* SplitterOperacions = nullptr;
    QWidget* PanellOperacions = nullptr;
    tZ72Label* HojaOperacionesDesc = nullptr;
    QToolButton* ImatgeFiltratOperacions = nullptr;
    tZ72DBGrid* ReixaOperacionsO = nullptr;
    tZ72DBGrid* ReixaOperacionsT = nullptr;
    QWidget* PanellDocument = nullptr;
    tZ72Label* LOperacio = nullptr;
    tZ72StringGrid* ReixaDocument = nullptr;

    // Points the grid on show at the current article in the year shown (after a read, a switch
    // or a change of years back); false with the reason when that year cannot be opened.
    bool ActivaReixaOperacions(QString* parError = nullptr);
    // Closes both grids and empties the lines (no article).
    void BuidaOperacions();

    void MostraPanellDocument(bool parVisible, bool parForcat);
    bool PanellDocumentVisible() const;
    void PosaMostraTraspassos(bool parMostra);
    // Stores and applies a filter; a filter the grammar refuses is not applied (false, parError).
    bool PosaFiltreOperacions(const QString& parFiltre, QString* parError = nullptr);
    void CarregaFiltreOperacionsUsuari(const QString& parUsuari);
    void ImatgeFiltratOperacionsClick();
    // Opens the filter dialog for the operations grid and applies what the user accepts.
    void ConfiguraFiltreOperacions(int parCodi);
    bool HiHaAnyMesAnterior() const;
    int DonaNumAnysEnreraOperacions() const;

    tKDDocumentOperacio DonaDocumentOperacioActiva() const;
    void CarregaReixaDocument(bool parVisible);
    void PosaCanalDocument(const QString& parCanal);
    int DonaTipusDocumentCanal() const;
    void PosaTitolOperacio();
    void ConfiguraReixaDocumentLinies(bool parVendes);
    void BuidaReixaDocument();
    void VesADocumentOperacio();

    // The text of a computed column of the operations grid from the row's values.
    void ReixaOperacionsOCalculaCamps(int parNumItem, const QVariantList& Valors, QString& parText);
    void ReixaOperacionsOObtePropietatsCelda(int parCol, const QVariantList& parValors,
                                             tZ72GridPropietatsCelda& parPropietats);
    void ReixaOperacionsTObtePropietatsCelda(int parCol, tZ72GridPropietatsCelda& parPropietats);
    void ReixaDocumentObtePropietatsCelda(int parCol, int parRow, tZ72GridPropietatsCelda& parPropietats);

    // The grid on show.
    tZ72DBGrid* ReixaActiva() const;
    // Statements the lines panel sent (for tests: the panel hidden sends none).
    int ConsultesLinies() const { return fConsultesLinies; }

private:
    void AplicaFiltreReixes();
    void OmpleReixaDocumentLinies(bool parVendes, const tKDDocumentOperacio& parDocument);
    bool fUsuariCarregat = false;
    bool fFiltreActiu = false;
    int fSeccioArticle = -1;
    QString fArticleSeccio;
    int fConsultesLinies = 0;
};
