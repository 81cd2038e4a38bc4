/*
 * Shows the texts of the current user's seven programmable keys in a modal window. The constructor
 * lays out seven pairs of label and text; FormCreate captions them and fills the texts from the
 * user's row in USUARIOS. The two Modificacions methods hide nine buttons of the bar and keep
 * BotoINT working, which closes the window. Position i means the same key in LF, DF, the caption
 * numbers and the columns of the query, so these must keep one order.
 */
#include "Z72.Finestres.InfoMacroTeclaProg.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

namespace {

constexpr TColor kColorMacros = 0xEA7500;
constexpr int kOperacioTecles = 1148;
constexpr int kTextTitol = 1140;
constexpr int kTextPrimeraTecla = 1141;
constexpr int kPrimeraTecla = 2;
// Tied to the seven U_TECPRO columns of the query: a larger count would read past the selected
// columns.
constexpr int kNumTecles = 7;

}  // namespace

TZ72InfoTMacroTeclaProg::TZ72InfoTMacroTeclaProg(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72InfoTMacroTeclaProg"));
    setAttribute(Qt::WA_DeleteOnClose);
    PosaTag(this, kOperacioTecles);
    Marc = new tZ72Marc(this);
    Marc->setObjectName(QStringLiteral("Marc"));
    Marc->SetColorMarc(kColorMacros);
    // Seven rows of 28 plus 24 give a height of 220; the last row starts at 184 and ends at 206,
    // inside the frame.
    Marc->setGeometry(12, 44, 576, 24 + kNumTecles * 28);
    for (int i = 0; i < kNumTecles; ++i) {
        const QString n = QString::number(kPrimeraTecla + i);
        auto* l = new tZ72Label(Marc);
        l->setObjectName(QStringLiteral("LF") + n);
        l->setGeometry(12, 16 + i * 28, 90, 22);
        auto* d = new tZ72Descripcio(Marc);
        d->setObjectName(QStringLiteral("DF") + n);
        d->setGeometry(108, 16 + i * 28, 456, 22);
        LF << l;
        DF << d;
    }
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

void TZ72InfoTMacroTeclaProg::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    setWindowTitle(QStringLiteral("Configurar Programa"));
    Titol->setText(TextIdiomaOReserva(kTextTitol, QStringLiteral("Teclas Programables")));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorMacros));
    Titol->setPalette(p);
    // Row 0 asks for text 1141 and falls back to [MAY][F2]; row 6 asks for 1147 and falls back to
    // [MAY][F8].
    for (int i = 0; i < kNumTecles; ++i)
        LF.at(i)->SetCaption(TextIdiomaOReserva(kTextPrimeraTecla + i, QStringLiteral("[MAY][F%1]").arg(kPrimeraTecla + i)));

    // The user's texts; a key never set stays blank.
    if (ExisteixGLOB() && GLOB().ThreadPrincipal && GLOB().ThreadPrincipal->ConnexioComu().Connected()) {
        dal::Query q(GLOB().ThreadPrincipal->ConnexioComu(),
                     QStringLiteral("SELECT U_TECPRO2,U_TECPRO3,U_TECPRO4,U_TECPRO5,U_TECPRO6,U_TECPRO7,U_TECPRO8 "
                                    "FROM USUARIOS WHERE U_CODIGO=:usuari"));
        q.SetParam(QStringLiteral("usuari"), GLOB().LUsuari());
        // A query that fails to open, or a user without a row, leaves the seven texts untouched.
        if (q.Open() && !q.Eof()) {
            for (int i = 0; i < kNumTecles; ++i)
                if (!q.IsNull(i)) {
                    // Fixed-length columns come back padded with blanks.
                    QString text = q.Value(i).toString();
                    // Blanks in front stay; a column of nothing but blanks becomes an empty text.
                    while (text.endsWith(u' '))
                        text.chop(1);
                    DF.at(i)->SetCaption(text);
                }
        }
        q.Close();
    }
    // The frame ends at 588, so a width of 600 leaves 12 on either side of it.
    const int alcada = height();
    setFixedSize(600, alcada);
    RefrescaBotonsSegonsPosicio();
}

void TZ72InfoTMacroTeclaProg::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    // Set after the base call, so these values replace whatever it put in the map.
    for (auto c : {tBotoF1, tBotoF2, tBotoF3, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN, tBotoESC})
        parModificacions[c].pVisible = false;
    parModificacions[tBotoINT].pVisible = true;
    parModificacions[tBotoINT].pEnabled = true;
}

void TZ72InfoTMacroTeclaProg::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    // Only the placement of the bar: the window decides which buttons work.
    TZ72TRAREspecialF::AplicaModificacions(parModificacions);
    // Comes after the base call, so BotoINT ends enabled whatever the map holds.
    BotoINT->setEnabled(true);
}

void TZ72InfoTMacroTeclaProg::BotoINTClick()
{
    done(mrOk);
}

void MostraInfoMacroTeclaProg()
{
    MostraFinestraModal<TZ72InfoTMacroTeclaProg>(kOperacioTecles);
}
