#pragma once
#include "VQ.Operacions.TPT.Configuracio.RW.h"
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

// A set of panel properties, one bit per ttptTipoPropiedad.
using ttptTipoPropiedades = quint32;
constexpr ttptTipoPropiedades Prop(ttptTipoPropiedad p) { return ttptTipoPropiedades(1) << int(p); }
constexpr bool TeProp(ttptTipoPropiedades s, ttptTipoPropiedad p) { return (s & Prop(p)) != 0; }

// The letters "A".."K" of the extra process buttons offered on this workstation for a panel
// record (cash machine, discount column and scale decide the last ones).
QString LletresBotonsExtraOferts(const tTPTDatosPanel& parDades, const QString& parUsuari);

// The property dialog of one panel of a touch layout: visibility, captions and their fonts,
// pictures, preselected waiter, discount column, order of the buttons, forced rows and columns,
// the extra process buttons and the buttons' font. Writes nothing to the database.
class TVQTPT0Dialegs : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TVQTPT0Dialegs(QWidget* aOwner, const tZ72Opcions& parOpcions);

    enum TPosicio { poDisponibles, poVisibles, poControls, poCampOrdre, poBotons };

    int fNumTaula = 0;
    QString fNomTaula;
    QStringList LListaCamps;
    QString Descripciofontname, DescripcioGfontname, Botonsfontname;
    int Descripciofontsize = 8, DescripcioGfontsize = 11, Botonsfontsize = 8;
    int Descripciofontstyles = 0, DescripcioGfontstyles = 0, Botonsfontstyles = 0;
    int fNumeroBotonsProcessosNoExtra = 0;
    QString BotonsProcessosExtra;
    TPosicio posicio = poControls;
    bool fMostraDescompte = false;
    // The letters offered for the extra buttons (set by ActivaControls; tests may set it after).
    QString LletresOfertes;

    // Prepares the dialog for one panel: parNomTaula is the panel's table ("KDVEN", "KDART",
    // "KDSEC" or empty) and parNumTaula its index in the dictionary.
    void ActivaControls(ttptTipoPropiedades PropieadadesActivadas, const tTPTDatosPanel& DatosPanel,
                        int parNumTaula, const QString& parNomTaula = QString());
    // Writes the edited values into the record and answers the set of those that changed.
    ttptTipoPropiedades LegeixControls(tTPTDatosPanel& DatosPanel) const;

    // The font dialog (tests answer it here: true when a font was chosen).
    static inline std::function<bool(QString& parNom, int& parMida, int& parEstils)> OnTriaFont;
    static inline std::function<int(const QString& parText)> OnAvis;

    QCheckBox *CheckVisible = nullptr, *CheckDescripcio = nullptr, *CheckImatge = nullptr,
              *CheckVenedor = nullptr, *CheckDescompte = nullptr;
    QGroupBox *MarcDescripcio = nullptr, *MarcOrdre = nullptr, *MarcRejilla = nullptr, *MarcRejilla2 = nullptr,
              *MarcBotons = nullptr, *MarcFontBotons = nullptr;
    QPushButton *BotoFontPeu = nullptr, *BotoFontSenseImatge = nullptr, *BotoFontBotons = nullptr;
    QRadioButton *RadioCodi = nullptr, *RadioClau = nullptr, *RadioCamp = nullptr;
    QLineEdit *EditCamp = nullptr, *EditFiles = nullptr, *EditColumnes = nullptr, *EditFiles2 = nullptr,
              *EditColumnes2 = nullptr;
    QTableWidget *ReixaDisponibles = nullptr, *ReixaVisibles = nullptr;
    QToolButton *BotoAfegeix = nullptr, *BotoTreu = nullptr;

    // Grid editing (also reached by the keys and the drags).
    void AfegeixDisponible();
    void TreuVisibles();
    // Drops a row on the visible grid at parFila (rowCount: the end row).
    void DeixaAVisibles(bool parDeDisponibles, int parFilaOrigen, int parFila);
    void RefrescaBotons();
    // The confirm button: the rule for a visible panel without caption and picture.
    void Confirma();
    // F3 on the order field: the expression builder on the panel's table.
    void BuscaCamp();
    // Whether the order field holds a listed field.
    bool CampOrdreValid() const;

protected:
    void FormCreate() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void OmpleReixes(const QString& parBotonesExtra);
    void TriaFont(QPushButton* parBoto, QString& parNom, int& parMida, int& parEstils);
    void Avisa(const QString& parText);
    ttptTipoPropiedades fActivades = 0;
    tTPTDatosPanel fOriginal;
    int fFilaArrossegada = -1;
    bool fArrossegantDeDisponibles = false;
};
