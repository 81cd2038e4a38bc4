/*
 * Draws a stored record as a touch-screen button inside a maintenance window. A pending
 * fCalBitmapNou makes CarregaImatge copy the record's fields into the members and reload the panel
 * layout; otherwise it draws from the members, which AssignaDescripcions fills with typed text.
 * The members are thus the shared state between both entry points. Sizes come from
 * MidaBotoPanellTPT and the pixels from PintaBotoPrevisualitzacioTPT, neither of which touches
 * that state.
 */
#include "VQ.Operacions.PrevisualitzacioTPT.h"

#include "VQ.Operacions.TPT.Configuracio.RW.h"

#include "VQ.Operacions.TPT.Abstracte.h"
#include "VQ.Operacions.TPT.Geometria.h"
#include "VQ.Operacions.TPT.Panells.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Text.h"
#include "Z72.Core.Data.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

struct tColumnesFitxer {
    const char* Taula;
    const char* Codi;
    const char* Descripcio;
    const char* Clau;
};

// Articles leaves the switch and takes the final return, which also answers for a value outside
// the enumeration.
tColumnesFitxer Columnes(tVQFitxerBotoTPT parFitxer)
{
    switch (parFitxer) {
    case tVQFitxerBotoTPT::MitjansCobrament: return {"KDMCB", "M_CODIGO", "M_NOMBRE", "M_CLAVE"};
    case tVQFitxerBotoTPT::Venedors: return {"KDVEN", "V_NUMERO", "V_NOMBRE", "V_CLAVE"};
    case tVQFitxerBotoTPT::Seccions: return {"KDSEC", "S_NUMERO", "S_NOMBRE", "S_CLAVE"};
    case tVQFitxerBotoTPT::Articles: break;
    }
    return {"KDART", "A_CODIGO", "A_DESCRIP", "A_CLAVE"};
}

bool ProducteRestaurant()
{
    return ExisteixGLOB() && GLOB().Programa2B() == QLatin1String("VQ");
}

// The panel of the user's touch layout the file's buttons are drawn with (payment means are
// listed in the waiters panel, in its second arrangement).
tTPTDatosPanel PanellDelFitxer(tVQFitxerBotoTPT parFitxer, const QString& parUsuari)
{
    const QSize pantalla = TVQTPTA::MidaPantallaTPT();
    tTPTDatosConfiguracion configuracio;
    configuracio.LlegeixConfiguracio(parUsuari, moTactilExecucio, pantalla.width(), pantalla.height());
    switch (parFitxer) {
    case tVQFitxerBotoTPT::MitjansCobrament: {
        tTPTDatosPanel p = configuracio.DatosPanelVendedores();
        p.fUsarConfig2FilasColumnas = true;
        return p;
    }
    case tVQFitxerBotoTPT::Venedors: return configuracio.DatosPanelVendedores();
    case tVQFitxerBotoTPT::Seccions: return configuracio.DatosPanelSecciones();
    case tVQFitxerBotoTPT::Articles: break;
    }
    return configuracio.DatosPanelArticulos();
}

}  // namespace

tVQPrevisualitzacioTPT::tVQPrevisualitzacioTPT(tVQFitxerBotoTPT parFitxer)
    : fFitxer(parFitxer), fDatosPanelTPT(std::make_unique<tTPTDatosPanel>())
{
}

tVQPrevisualitzacioTPT::~tVQPrevisualitzacioTPT() = default;

QString tVQPrevisualitzacioTPT::NomTaula() const
{
    return QLatin1String(Columnes(fFitxer).Taula);
}

QString tVQPrevisualitzacioTPT::Caption() const
{
    // Trimming serves the emptiness test alone: a touch description of blanks falls through to the
    // next text, while a chosen description is returned with its spaces.
    if (fFitxer == tVQFitxerBotoTPT::Articles && !fDescripcio2.trimmed().isEmpty())
        return fDescripcio2;
    if (!fDescripcio.trimmed().isEmpty())
        return fDescripcio;
    return fCodi;
}

bool tVQPrevisualitzacioTPT::EsMostraAlTPT(bool parProducteRestaurant, int parClauSeccio) const
{
    if (fClauSeleccio == -1)
        return false;
    switch (fFitxer) {
    case tVQFitxerBotoTPT::MitjansCobrament:
    case tVQFitxerBotoTPT::Venedors: return true;
    // In the restaurant product section 99 is hidden and section 100 shown; in another product
    // both are shown.
    case tVQFitxerBotoTPT::Seccions: return TextAEnter(fCodi) >= 100 || !parProducteRestaurant;
    case tVQFitxerBotoTPT::Articles: break;
    }
    return fSeccio != 0 && (fSeccio >= 100 || !parProducteRestaurant) && parClauSeccio != -1;
}

bool tVQPrevisualitzacioTPT::CarregaImatge(tZ72DadesDeThread& parContext, QLabel* parImatge, tZ72Taula* parTaula,
                                           bool& parHiHaAnnex)
{
    const QString tipusTPV = parContext.ValorUSU(QStringLiteral("U_TIPTPV")).toString().trimmed().toUpper();
    // Leaving here touches neither parHiHaAnnex nor fCalBitmapNou, so a pending read of the record
    // stays pending.
    if (tipusTPV.isEmpty() || tipusTPV == QLatin1String("N") || !parImatge || !parTaula)
        return false;
    parHiHaAnnex = false;
    const tColumnesFitxer c = Columnes(fFitxer);
    // Without the flag the members keep what AssignaDescripcions put there; reading the table each
    // time would wipe the text being typed.
    if (fCalBitmapNou) {
        fCodi = parTaula->FieldByName(QLatin1String(c.Codi)).toString().trimmed();
        fDescripcio = parTaula->FieldByName(QLatin1String(c.Descripcio)).toString();
        fClauSeleccio = parTaula->FieldByName(QLatin1String(c.Clau)).toInt();
        if (fFitxer == tVQFitxerBotoTPT::Articles) {
            fDescripcio2 = parTaula->FieldByName(QStringLiteral("A_DESCRIP2")).toString();
            fSeccio = parTaula->FieldByName(QStringLiteral("A_SECCION")).toInt();
        }
    }
    // A section that is not found, or a query that fails to open, leaves 0. As 0 is not -1, that
    // alone does not hide the article.
    int clauSeccio = 0;
    if (fFitxer == tVQFitxerBotoTPT::Articles) {
        dal::Query q(parTaula->Connexio(), QStringLiteral("SELECT S_CLAVE FROM KDSEC WHERE S_NUMERO = :pSECCIO"));
        q.SetParam(QStringLiteral("pSECCIO"), fSeccio);
        if (q.Open() && !q.Eof())
            clauSeccio = q.Value(0).toInt();
    }
    const bool imatges = parContext.ValorINI(QStringLiteral("I_IMAGENES")).toString() == QLatin1String("S");
    if (!imatges || !EsMostraAlTPT(ProducteRestaurant(), clauSeccio)) {
        fCalBitmapNou = false;
        return false;
    }
    // The panel settings are read with the record (and once before anything was read).
    if (fCalBitmapNou || !fPanellLlegit) {
        *fDatosPanelTPT = PanellDelFitxer(fFitxer, parContext.LUsuari());
        fPanellLlegit = true;
    }

    int peu = 0;
    const QSize boto = MidaBotoPanellTPT(*fDatosPanelTPT, &peu);
    // The right edge stays fixed while the width changes: a panel at x 500, 200 wide, given an
    // 80-wide button moves to x 620, and both end at 700.
    if (QWidget* panell = parImatge->parentWidget()) {
        const int ampladaAbans = panell->width();
        panell->setGeometry(panell->x() + ampladaAbans - boto.width(), panell->y(), boto.width(), boto.height());
    }
    parImatge->setGeometry(0, 0, boto.width(), boto.height());

    QImage imatge;
    // The picture is looked up by the record's first field rather than by fCodi, so a code being
    // typed changes the caption but not which picture is sought. fCodi serves when the table has
    // no fields.
    const QString codi = parTaula->FieldCount() > 0 ? parTaula->FieldByName(parTaula->FieldName(0)).toString().trimmed()
                                                    : fCodi;
    // The height offered to the picture excludes the caption foot, which keeps the text strip free
    // below it.
    const QString referencia = CarregaImatgeABitmap(parContext, imatge, QSize(boto.width() - 3, boto.height() - peu),
                                                    NomTaula(), codi, true);
    parImatge->setPixmap(QPixmap::fromImage(
        PintaBotoPrevisualitzacioTPT(NomTaula(), *fDatosPanelTPT, boto, referencia, imatge, Caption())));
    parImatge->show();
    fCalBitmapNou = false;
    return true;
}

bool tVQPrevisualitzacioTPT::AssignaDescripcions(tZ72DadesDeThread& parContext, QLabel* parImatge, tZ72Taula* parTaula,
                                                 const QString& parDescripcio, const QString& parDescripcio2,
                                                 const QString& parCodi, const QString& parSeccio,
                                                 const QString& parClauSeleccio)
{
    // These values replace the stored ones in the members. If fCalBitmapNou is still set,
    // CarregaImatge reads the record over them before drawing.
    fDescripcio = parDescripcio;
    fDescripcio2 = parDescripcio2;
    fCodi = parCodi.trimmed();
    fSeccio = TextAEnter(parSeccio);
    fClauSeleccio = TextAEnter(parClauSeleccio);
    bool annex = false;
    return CarregaImatge(parContext, parImatge, parTaula, annex);
}

QSize MidaBotoPanellTPT(const tTPTDatosPanel& parPanell, int* parPeu)
{
    // A panel without visible captions has a foot of 0, so the picture takes the full height of
    // the button.
    const int peu = parPanell.DescripcionVisible
                        ? QFontMetrics(FontTPT(parPanell.FontName, parPanell.FontSize, parPanell.FontStyles)).height()
                        : 0;
    if (parPeu)
        *parPeu = peu;
    // Two pixels per axis are taken off for the frame and added back to the result. If
    // DonaMidaBoto gives 60 x 40 with a foot of 15, the button is 62 x 57.
    const QSize imatge = DonaMidaBoto(parPanell.Width - 2, parPanell.Height - 2, peu, parPanell);
    return {imatge.width() + 2, imatge.height() + peu + 2};
}

QImage PintaBotoPrevisualitzacioTPT(const QString& parTaula, const tTPTDatosPanel& parPanell, const QSize& parMida,
                                   const QString& parReferencia, const QImage& parImatge, const QString& parCaption)
{
    QImage boto(parMida, QImage::Format_RGB32);
    boto.fill(QApplication::palette().color(QPalette::Button));
    QPainter p(&boto);
    // Reference "1" announces a picture; when the image is null it is passed as "0", so the button
    // is painted as having none. A colour reference goes through unchanged.
    VQTPT_PintaUnBoto(parTaula, p, QRect(QPoint(0, 0), parMida), false, parPanell, true, false, false,
                      parImatge.isNull() && parReferencia == QLatin1String("1") ? QStringLiteral("0") : parReferencia,
                      parImatge, parCaption);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    // QPainter outlines a rectangle one pixel beyond the given width and height, so 80 x 60 is
    // drawn as 79 x 59 to keep the right and bottom lines inside the image.
    p.drawRect(0, 0, parMida.width() - 1, parMida.height() - 1);
    return boto;
}
