#pragma once
#include "VQ.Operacions.TPT.Configuracio.RW.h"
#include "VQ.Operacions.TPT.Geometria.h"
#include "VQ.Operacions.TPT.Panells.h"
#include "Z72.Controls.Boto.TPT.h"
#include "Z72.Finestres.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

class TVQTPTA;

// The detail grid of a touch window, as the sale document reads and writes its lines.
class tTPTReixa : public QTableWidget, public tVQReixaTPV {
    Q_OBJECT
public:
    explicit tTPTReixa(QWidget* parent);
    QString fGetCells(int parCol, int parRow) const override;
    void fSetCells(int parCol, int parRow, const QString& parText) override;
    int GetRowCount() const override { return rowCount(); }
    void SetRowCount(int parRows) override;
    int GetColCount() const override { return columnCount(); }
    void SetColCount(int parCols) override { setColumnCount(parCols); }
    int GetRow() const override { return std::max(0, currentRow()); }
    void SetRow(int parRow) override;
    int GetCol() const override { return std::max(0, currentColumn()); }
    void SetCol(int parCol) override;
    void InsertaFila(int parRow) override { insertRow(parRow); }
    void EsborraFiles(int parPrimera, int parUltima) override;
    void Repaint() override { viewport()->update(); }
    QColor ColorText;
};

// The foot of the detail grid: the totals and the course counts, as labels by name.
class tTPTPeu : public QWidget, public tVQPeuTPV {
    Q_OBJECT
public:
    explicit tTPTPeu(QWidget* parent);
    bool TeEtiqueta(const QString& parNom) const override;
    QString Text(const QString& parNom) const override;
    void PosaText(const QString& parNom, const QString& parText) override;
    QLabel* Etiqueta(const QString& parNom) const;
    QList<int> Separadors;
    QColor Color = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

signals:
    void Tocat(int parX);

private:
    QHash<QString, QLabel*> fEtiquetes;
};

// A panel whose buttons are painted from the panel lists (sections, articles, waiters or
// payment methods).
class tTPTPaintBox : public QWidget {
    Q_OBJECT
public:
    tTPTPaintBox(TVQTPTA* parFinestra, const QString& parTaula, QWidget* parent);
    QString Taula;
    QSize MidaBoto() const;
    int AlturaPeu() const;
    tTPTDatosPanel& Dades() const;

signals:
    void Tocat(int parCella);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TVQTPTA* fFinestra;
};

// Paints one button of a paint-box panel into the rectangle.
void VQTPT_PintaUnBoto(const QString& parTaula, QPainter& parCanvas, const QRect& parRect, bool parDisseny,
                       const tTPTDatosPanel& parDades, bool parEnabled, bool parSeleccionat, bool parPremut,
                       const QString& parReferencia, const QImage& parImatge, const QString& parCaption);

// The abstract full-screen touch window: eight panels laid out from the user's touch layout,
// the panel lists with their pictures, the detail grid and its foot. No sale logic: clicks go
// to the subclass.
class TVQTPTA : public TZ72FinestraF {
    Q_OBJECT
public:
    TVQTPTA(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTPTA() override;

    // The run mode and the user whose layout is used (empty: the logged-in user), set by the
    // caller before the window is created.
    static inline tModus ModusTPT = moTactilExecucio;
    static inline QString UsuariConfiguracioTPT;
    // The screen size the layout is rescaled to (the main window's monitor; tests set it).
    static QSize MidaPantallaTPT();
    static inline QSize MidaPantallaForcada;

    tVQTPC_Dades* Dades = nullptr;
    tTPTDatosConfiguracion DatosConfiguracion;
    tTPTLlistesPanells Llistes;
    // Brings the panels' pictures in after the window shows; null when there were none to load.
    std::unique_ptr<tTPTCarregadorImatges> CarregadorImatges;
    tColumnesTPT Cols;
    bool fMostrantMitjansCobrament = false;
    bool IsMouseDown = false;
    int IndexArticleActiu = 1, IndexSeccioActiu = 1, IndexVenedorActiu = 1, IndexMedCobActiu = 1;
    int FPrimeraSeccioMostrada = 1, FPrimerArticleMostrat = 1, FPrimerVenedorMostrat = 1, FPrimerMedCobMostrat = 1;
    bool CalMostrarFinestraPSW = false;
    bool MostrantFinestraPSW = false;
    bool fTPTMostrantObservacionsiSuplements = false;
    int fSeccioAnterioraMostrarObservacionsiSuplements = -1;
    bool fMostrantColumnaDescompte = false;

    QWidget* PanellCentral = nullptr;
    QWidget *PanelNumeros = nullptr, *PanelBotones = nullptr, *PanelProcesos = nullptr, *PanelDetalle = nullptr,
            *PanelDisplay = nullptr, *PanelDetalleCentratge = nullptr;
    tTPTPaintBox *PanelVendedores = nullptr, *PanelArticulos = nullptr, *PanelSecciones = nullptr;
    QList<tZ72BotoTPT*> BotonsNumeros;  // keys "0".."9", ",", "-" in that order
    tZ72BotoTPT *BotoAceptar = nullptr, *BotoSalir = nullptr, *BotoSeguentReg = nullptr, *BotoFIN = nullptr,
                *BotoAnteriorReg = nullptr, *BotoBuscar = nullptr, *BotoINI = nullptr;
    tZ72Boto2LinTPT *Boto2LinA = nullptr, *Boto2LinB = nullptr, *Boto2LinC = nullptr, *Boto2LinD = nullptr;
    QList<tZ72Boto2LinTPT*> BotonsExtraPanelProcessos;
    QLabel *NomTipusDocument = nullptr, *LNumeroTaula = nullptr, *LPersonas = nullptr, *TexteEstatTaula = nullptr,
           *TexteNomClient = nullptr;
    QLineEdit *EditNumeroTaula = nullptr, *EditPersones = nullptr;
    tTPTReixa* Reixa = nullptr;
    tTPTPeu* PeuReixa = nullptr;
    QLabel *DisplayLinia1 = nullptr, *DisplayLinia2 = nullptr;

    tTPTDatosPanel* DonaDatosPanel(QWidget* parPanell);
    QWidget* Panell(int parPanell) const;
    void AdaptaFinestraSegonsDatosConfiguracion();
    // Reads the eight panels' position, size and stacking back into DatosConfiguracion (what the
    // layout designer stores when the user saves).
    void OmpleDatosConfiguracionDePanellsFinestra();
    void ActualitzaFilesColumnes(QWidget* parPanell);
    void ActualitzaVisibilitat(QWidget* parPanell);
    void ActualitzaFont(QWidget* parPanell);
    virtual void CreaBotonsExtra(const QString& parLletres);
    virtual void BotoExtraClick(tZ72Boto2LinTPT*) {}
    // The menu's step buttons on the articles panel (see CellesPagina); none here.
    virtual int BotonsMenuArticles() const { return 0; }
    void PosaImatgeABoto(tZ72BotoTPT* parBoto, tImatgeBotonsTPT parTipus);
    static QPixmap ImatgeBotoTPT(tImatgeBotonsTPT parTipus);

    bool MostrantMitjansCobrament() const { return fMostrantMitjansCobrament; }
    void SetMostrantMitjansCobrament(bool parValor);
    void SetTPTMostrantObservacionsiSuplements(bool parValor);
    void SetMostrantColumnaDescompte(bool parValor);
    void AdaptaPeuReixaSegonsEstilPeu();
    void ActualitzaPrimersiSegonsPlats(int parFila);
    void CanviaColors();
    void PosaNomDocument();
    bool EsDisseny() const;
    // Minus and decimal keys on the focused field.
    static void RebClickBotoDeTPTTeclaMenys();
    static void RebClickBotoDeTPTTeclaPunt();
    // Texts of the window by id, with the program's own words where the catalogue lacks one.
    static QString T(int parId);

protected:
    void FormCreate() override;
    void resizeEvent(QResizeEvent* e) override;
    virtual void BotoClick(tZ72BotoTPT*) {}
    void CarregaDadesPanells();
    void ColocaTeclat();
    void ColocaBotons();
    void ColocaProcessos();
    void ColocaDetall();
};
