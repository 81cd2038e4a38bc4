/*
 * Builds the question form of the issued-invoice VAT book, checks its answers and sends the list
 * to print. The form's answers travel as named options, so a name given to a question is the key
 * under which the later steps read it. Dates, format choice and report preparation are delegated
 * to tKDDVIV_B, while the base class does the actual run. The list is reached through a one-entry
 * group, which finds it by class name, so the class is registered before the group is shown.
 */
#include "KD.Informes.Fiscalitat.h"

#include "KD.Informes.Fiscalitat.KDDVIV_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.PregTipus.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Llistats.h"
#include "Z72.Util.Hooks.h"

#include <QWidget>

namespace {

QString L(const char* t) { return QString::fromLatin1(t); }
QString Tx(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// An invalid date becomes empty text. 5 March 2024 becomes "05/03/24", which fills the 8
// characters the date questions allow; the century is not kept.
QString DataText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString(); }

// The given thread wins; otherwise the main thread is used if the global object exists. The result
// can still be null, so callers must allow for that.
tZ72DadesDeThread* Thread(tZ72DadesDeThread* t) { return t != nullptr ? t : ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

tZ72LisrDefArrayObjecteFormulari TKDDVIVF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    tZ72DadesDeThread* th = Thread(parThread);
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Tx(49250, "Libro de IVA de facturas emitidas");
    titol.Color = ColorInformesFiscalitat;
    r << titol;

    tZ72DialegDefObjecteFormulari serie;
    serie.Tipus = tZ72DialegDefTipusObjectePreg;
    serie.Name = L("Serie");
    serie.TexteLabelSenseTag = Tx(49251, "Serie");
    serie.TipusPreg = tZ72PregSeriesAmbV;
    serie.TipusInicialitzacioPreg = tZ72iTodos;
    serie.AdmetBuit = true;
    serie.TeValidacioEspecial = true;
    r << serie;

    tZ72DialegDefObjecteFormulari inici;
    inici.Tipus = tZ72DialegDefTipusObjecteEdit;
    inici.Name = L("Fecha_Inicial");
    inici.TexteLabelSenseTag = Tx(49252, "Desde fecha");
    inici.TipusEdit = tData;
    inici.Longitud = 8;
    inici.AdmetBuit = true;
    inici.ValorPredefinit = DataText(tKDDVIV_B::DataInicialPredefinida(th));
    r << inici;
    // Copied from the first date so that type, length and the permission to stay blank remain
    // equal; only what differs is set again. It must be added straight after that question because
    // it is joined to the preceding object.
    tZ72DialegDefObjecteFormulari fi = inici;
    fi.Name = L("Fecha_Final");
    fi.TexteLabelSenseTag = Tx(49253, "Hasta fecha");
    fi.CoordenadaX = 403;
    fi.JuntAmbObjecteAnterior = true;
    fi.ValorPredefinit = DataText(tKDDVIV_B::DataFinalPredefinida());
    r << fi;

    tZ72DialegDefObjecteFormulari modalitat;
    modalitat.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    modalitat.Name = L("Modalidad");
    modalitat.TexteLabelSenseTag = Tx(49254, "Modalidad$Detallado$Resumido");
    // The first piece heads the group and the other two pair with the result values below:
    // "Detallado" answers 0 and "Resumido" answers 1.
    modalitat.ValorsResultatRadiooCombo = L("0$1");
    modalitat.NumeroColumnes = 2;
    modalitat.MostrarMarc = false;
    r << modalitat;

    tZ72DialegDefObjecteFormulari trimestres;
    trimestres.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    trimestres.Name = L("Sumar_Trimestres");
    trimestres.TexteLabelSenseTag = Tx(49257, "Sumar por trimestres");
    trimestres.ValorsResultatChecked_NoChecked = L("1$0");
    trimestres.CheckBoxValorPredefinitNoChecked = false;
    r << trimestres;

    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    bool caixa = false;
    if (th != nullptr) {
        try {
            // Case and surrounding spaces don't matter, so " s " counts as yes. If reading the
            // setting throws, the flag stays false and the form still opens.
            caixa = th->ValorINI(L("I_IVA_CAJA")).toString().trimmed().toUpper() == u"S";
        } catch (...) {
        }
    }
    // Provisional format, based on the setting alone because no series has been answered yet; it
    // is decided again at print time.
    nom.CalculNomInforme = tKDDVIV_B::NomFormat(caixa);
    r << nom;
    return r;
}

bool TKDDVIVF::NotificacioCanviPregunta(QWidget* c, tZ72DadesDeThread* t, QString& m, tZ72Opcions& cv, const tZ72Opcions& r)
{
    tZ72LISRDef::NotificacioCanviPregunta(c, t, m, cv, r);
    if (c != nullptr && c->objectName().compare(L("Serie"), Qt::CaseInsensitive) == 0) {
        // Read from the current answers, whereas the proposed date goes into the separate set of
        // changed values. Changing the series therefore replaces a final date already typed.
        const QString serie = r.fBuscaValorOpcio(L("Serie")).toString().trimmed();
        cv.fPosaValorOpcio(L("Fecha_Final"), DataText(tKDDVIV_B::DataFinalProposada(serie, Thread(t))));
    }
    return true;
}

void TKDDVIVF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& d, tZ72Opcions& o, tZ72Printer* p, QIODevice* s, dal::Connection* cn,
                                           QPainter* cv)
{
    tZ72DadesDeThread* th = Thread(nullptr);
    QDate inicial, final_;
    QString missatge;
    if (!tKDDVIV_B::Dates(o, th, inicial, final_, &missatge)) {
        // Marks the run as not printed before warning the user; the early return keeps the base
        // class from running with unusable dates.
        o.fPosaValorOpcio(L("{Listado_No_Ha_Impreso}"), L("S"));
        MostraMissatge(missatge, mtWarning, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return;
    }
    // Now the answered series decides, and the format name is rewritten to match, so both options
    // agree when the base class receives them.
    const bool caixa = tKDDVIV_B::HayIvaCaja(o.fBuscaValorOpcio(L("Serie")).toString(), th);
    o.fPosaValorOpcio(L("HayIvaCaja"), caixa);
    o.fPosaValorOpcio(L("NombreDocumento"), tKDDVIV_B::NomFormat(caixa));
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(d, o, p, s, cn, cv);
}

bool TKDDVIVF::Previ(tLLComponent& c) { return tKDDVIV_B::Previ(c); }

tZ72PropietatsGrupLlistes TKDFiscalidadInformesDEFF::DefineixPropietatsGrupLlistes()
{
    tZ72PropietatsGrupLlistes p;
    p.NumTagMenu = OperacioInformesFiscalitat;
    p.NumTagCaption = 49000;
    p.Color = ColorInformesFiscalitat;
    p.TagLlistaPredefinida = 49250;
    p.TagMantenimentAssociat = 0;
    return p;
}

// The text must equal the class name registered below.
tZ72ArrayDefLlistesFixes TKDFiscalidadInformesDEFF::DefineixArrayLlistesFixes() { return {{L("TKDDVIVF"), 49250, 5950, {}}}; }

void RegistraInformesFiscalitat() { RegistraClasseLlista(ClasseLlista<TKDDVIVF>()); }

tZ72ClasseLlistDEFF ClasseInformesFiscalitat()
{
    // Each call creates a new group object owned by the caller.
    return [] { return std::unique_ptr<tZ72LlistDEFF>(new TKDFiscalidadInformesDEFF); };
}

void MostraInformesFiscalitat()
{
    RegistraInformesFiscalitat();
    TZ72LLISTF::MostraGrupLlistes(ClasseInformesFiscalitat()());
}
