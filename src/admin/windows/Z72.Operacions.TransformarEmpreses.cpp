/*
 * Asks for confirmation and then upgrades the companies through tZ72TransformarEmpreses_B, showing
 * an application-modal progress box while it works. The form has a title and one checkbox, whose
 * answer comes back in the options of ExecutaProces and becomes the worker's AltresExercicis. The
 * work runs inside the call to Executa, so the progress callback has to pump events to keep the
 * box painted. Once the user has confirmed, the process ends with rp_Ok even if an error or a list
 * of failed companies is reported.
 */
#include "Z72.Operacions.TransformarEmpreses.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Operacions.TransformarEmpreses_B.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QProgressDialog>

tZ72TransformarEmpreses::tZ72TransformarEmpreses(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("Z72TransformarEmpreses"));
}

tZ72LisrDefArrayObjecteFormulari tZ72TransformarEmpreses::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.Tag = 1280;
    q.Color = 0xEA7500;
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteCheckBox;
    q.Name = QStringLiteral("EjercicioAnteriores");
    q.Tag = 1281;
    q.CheckBoxValorPredefinitNoChecked = false;
    // A constant formula: the checkbox is disabled under WIMBLUX and enabled under other programs,
    // or when there is no GLOB.
    q.FormulaEnabled = ExisteixGLOB() && GLOB().Programa() == QLatin1String("WIMBLUX") ? QStringLiteral("(1=2)")
                                                                                       : QStringLiteral("(1=1)");
    r << q;
    return r;
}

void tZ72TransformarEmpreses::fPreparaBotons(tModificacionsAFerAControls& m)
{
    // The base goes first, so that whatever it sets for F1 and F3 is overridden here.
    tZ72TrarDef::fPreparaBotons(m);
    m[tBotoF1].pEnabled = false;
    m[tBotoF3].pEnabled = false;
}

void tZ72TransformarEmpreses::ExecutaProces(tZ72ParemetresProces& p)
{
    // Set before the question, so that answering No returns to the form with the focus on the
    // checkbox.
    p.Resultat = rp_ContinuaPreguntes;
    if (MostraMissatge(DonaTextIdioma(1284), mtConfirmation, mbYes | mbNo, 0, DonaTextIdioma(1280), bdNo) != mrYes) {
        p.ControlAEnfocar = QStringLiteral("EjercicioAnteriores");
        return;
    }
    tZ72TransformarEmpreses_B b(GLOB());
    const QVariant altres = p.Opcions.fBuscaValorOpcio(QStringLiteral("EjercicioAnteriores"));
    // A missing answer gives an empty text and so counts as unchecked; "true" matches in any case,
    // "S" only as a capital.
    b.AltresExercicis = altres.toString() == QLatin1String("S") || altres.toString() == QLatin1String("1")
                        || altres.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;

    QProgressDialog progres(QApplication::activeWindow());
    progres.setWindowTitle(DonaTextIdioma(1280));
    progres.setCancelButton(nullptr);
    progres.setProperty("FinestraProgres", true);
    progres.setMinimumDuration(0);
    progres.setWindowModality(Qt::ApplicationModal);
    b.OnProgres = [&progres](int parPosicio, int parMaxim, const QString& parExercici, const QString& parNumero) {
        // With a maximum of 0 the range becomes 1 to 1, never an inverted one.
        progres.setRange(1, qMax(1, parMaxim));
        progres.setValue(parPosicio);
        progres.setLabelText(TextTransformantEmpresa(parNumero, parExercici));
        QCoreApplication::processEvents();
    };
    progres.show();
    QString error;
    const QList<tZ72EmpresaNoTransformada> fallides = b.Executa(&error);
    progres.close();

    p.Resultat = rp_Ok;
    // An error text takes precedence: the list of failed companies is then not shown.
    if (!error.isEmpty()) {
        MostraMissatge(error, mtError, mbOK, 0, DonaTextIdioma(1280), bdAceptar);
        return;
    }
    if (fallides.isEmpty()) {
        MostraMissatge(DonaTextIdioma(1286), mtInformation, mbOK, 0, DonaTextIdioma(1280), bdAceptar);
        return;
    }
    const QString text = TextEmpresesNoTransformades(fallides);
    MostraMissatge(text, mtInformation, mbOK, 0, DonaTextIdioma(1280), bdAceptar);
}

int MostraTransformarEmpreses()
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TextIdiomaOReserva(1282, QStringLiteral("Transformar Empresas")));
    return MostraTractamentAmbOpcions(ClasseTractament<tZ72TransformarEmpreses>(), 0, 0, o);
}
