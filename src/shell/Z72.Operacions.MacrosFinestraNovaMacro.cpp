#include "Z72.Operacions.MacrosFinestraNovaMacro.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.Macros.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

namespace {

constexpr TColor kColorMacros = 0xEA7500;
constexpr int kTagMacros = 1100;
constexpr int kTextTitol = 1130;
constexpr int kTextNom = 1131;
constexpr int kMissatgeNoCreada = 1132;
constexpr int kMissatgeNomBuit = 1133;

}  // namespace

TZ72MacrosFinestraNovaMacroF::TZ72MacrosFinestraNovaMacroF(QWidget* aOwner, int parNumFinestra,
                                                           const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72MacrosFinestraNovaMacroF"));
    PosaTag(this, kTagMacros);
    setProperty("HelpContext", 85);
    LNomMacro = new tZ72Label(this);
    LNomMacro->setObjectName(QStringLiteral("LNomMacro"));
    LNomMacro->setGeometry(24, 60, 160, 22);
    ENomMacro = new tZ72Edit(this);
    ENomMacro->setObjectName(QStringLiteral("ENomMacro"));
    ENomMacro->setMaxLength(30);
    ENomMacro->setGeometry(190, 60, 280, 22);
    LNomMacro->setBuddy(ENomMacro);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void TZ72MacrosFinestraNovaMacroF::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    Titol->setText(TextIdiomaOReserva(kTextTitol, QStringLiteral("Crear Nueva Macro")));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorMacros));
    Titol->setPalette(p);
    LNomMacro->SetCaption(TextIdiomaOReserva(kTextNom, QStringLiteral("Nombre de la Macro")));
    setFixedSize(width(), 180);
    RefrescaBotonsSegonsPosicio();
    ENomMacro->setFocus();
}

QString TZ72MacrosFinestraNovaMacroF::NomMacro() const
{
    return ENomMacro->text();
}

void TZ72MacrosFinestraNovaMacroF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (auto c : {tBotoF1, tBotoF2, tBotoF3, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        parModificacions[c].pVisible = false;
}

void TZ72MacrosFinestraNovaMacroF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // Only the placement of the bar: confirm and Esc always work here.
    TZ72TRAREspecialF::AplicaModificacions(parModificacions);
    BotoINT->setEnabled(true);
    BotoESC->setEnabled(true);
}

void TZ72MacrosFinestraNovaMacroF::BotoINTClick()
{
    const QString nom = ENomMacro->text().trimmed();
    ENomMacro->setText(nom);
    if (nom.isEmpty()) {
        MostraMissatgeId(kMissatgeNomBuit, mtInformation, mbOK, 0, kTagMacros, bdAceptar);
        ENomMacro->setFocus();
        return;
    }
    QString error;
    bool creada = false;
    if (ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->ConnexioComu().Connected())
        creada = CreaMacroFinestra(GLOB().ThreadPrincipal->ConnexioComu(), nom, &error);
    if (!creada) {
        // A name already in use fails here.
        MostraMissatgeId(kMissatgeNoCreada, mtInformation, mbOK, 0, kTagMacros, bdAceptar);
        ENomMacro->setFocus();
        return;
    }
    done(mrOk);
}
