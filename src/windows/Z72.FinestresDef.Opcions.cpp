// Collects the answers of a question dialog into an option list, with the conditions summary.
#include "Z72.FinestresDef.h"

#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.FinestresDef.Configuracio.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QDateTime>

namespace {

// A date, time or date-time typed by the user; null when the text is not a valid one (an
// invalid date is refused, never taken as the current moment).
QVariant ValorData(const QString& text, tZ72TipusDada tipus)
{
    const QString t = text.trimmed();
    try {
        if (tipus == tHora) {
            const QTime h = HoraDeText(t);
            return h.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), h)) : VariantNull();
        }
        if (tipus == tDataHora) {
            const int blanc = int(t.indexOf(QLatin1Char(' ')));
            const QDate d = DataDeText(blanc < 0 ? t : t.left(blanc));
            QTime h(0, 0);
            if (blanc >= 0)
                h = HoraDeText(t.mid(blanc + 1).trimmed());
            return d.isValid() && h.isValid() ? QVariant(QDateTime(d, h)) : VariantNull();
        }
        const QDate d = DataDeText(t);
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : VariantNull();
    } catch (...) {
        return VariantNull();
    }
}

bool EsTipusData(tZ72TipusDada t)
{
    return t == tData || t == tHora || t == tDataHora;
}

bool EsPregEmpresa(tZ72PregTipus t)
{
    return t >= tZ72PregEmpresa && t <= tZ72PregTipus(20);
}

QString ValorDiscs(const TZ72ComboDiscs* c, const QString& entrada)
{
    const int codi = DonaCodiItemDiscs(entrada);
    if (codi >= 9900 && codi < 9994)
        return entrada.left(7);
    if (codi == 9994)
        return entrada.left(4) + QLatin1Char(';') + c->DropBoxPath;
    if (codi == 9995)
        return entrada.left(4) + QLatin1Char(';') + c->GoogleDrivePath;
    if (codi == 9996)
        return entrada.left(4) + QLatin1Char(';') + c->SkyDrivePath;
    if (codi >= 9997 && codi <= 9999)
        return entrada.left(4);
    return ValorEntradaDiscs(entrada);
}

void PosaRespostaControl(tZ72Opcions& opcions, QWidget* control, const tZ72DialegDefObjecteFormulari& q)
{
    const QString nom = control->objectName();
    if (auto* e = qobject_cast<tZ72Edit*>(control)) {
        if (e->text().trimmed().isEmpty()) {
            opcions.fPosaValorOpcio(nom, VariantNull());
        } else if (EsTipusDadaNumeric(e->Tipus())) {
            if (e->LongitudDecimals < 5)
                opcions.fPosaValorOpcio(nom, QVariant::fromValue(TextAMoneda(e->text())));
            else
                opcions.fPosaValorOpcio(nom, TextAReal(e->text()));
        } else if (EsTipusData(e->Tipus())) {
            opcions.fPosaValorOpcio(nom, ValorData(e->text(), e->Tipus()));
        } else {
            QString t = e->TextSenseFormat();
            if (q.Tipus == tZ72DialegDefTipusObjecteEditCondicions)
                t = ConverteixDatesSQL(t);
            opcions.fPosaValorOpcio(nom, t);
        }
        return;
    }
    if (auto* p = qobject_cast<tZ72Preg*>(control)) {
        const QString text = p->Text().trimmed();
        if (text.isEmpty()) {
            opcions.fPosaValorOpcio(nom, p->Tipus() == tZ72PregDQEmpresaDesc ? QVariant(QString()) : VariantNull());
        } else if (p->Tipus() == tZ72PregJXNumeroDocASS) {
            QString t = text;
            QString signe = QStringLiteral("0");
            if (t.startsWith(QLatin1Char('-'))) {
                signe = QStringLiteral("-");
                t.remove(0, 1);
            }
            const QString serie = t.left(1);
            const QString resta = t.mid(1);
            opcions.fPosaValorOpcio(nom + QStringLiteral("_E"), signe);
            opcions.fPosaValorOpcio(nom + QStringLiteral("_S"), serie);
            opcions.fPosaValorOpcio(nom + QStringLiteral("_N"), TextAEnter(resta));
            opcions.fPosaValorOpcio(nom, signe + serie + resta.left(6).rightJustified(6, QLatin1Char(' ')));
        } else if (EsTipusDadaNumeric(p->TipusEditor())) {
            if (p->LongitudDecimals() > 0)
                opcions.fPosaValorOpcio(nom, QVariant::fromValue(TextAMoneda(p->TextSenseFormat())));
            else
                opcions.fPosaValorOpcio(nom, TextAEnter(p->TextSenseFormat()));
        } else if (EsTipusData(p->TipusEditor())) {
            opcions.fPosaValorOpcio(nom, ValorData(p->Text(), p->TipusEditor()));
        } else {
            opcions.fPosaValorOpcio(nom, p->Text());
        }
        if (EsPregEmpresa(p->Tipus()))
            opcions.fPosaValorOpcio(nom + QStringLiteral(".ejercicio"), QString::number(p->Any));
        opcions.fPosaValorOpcio(nom + QStringLiteral(".TextoDescripcion"), p->TexteDescripcio());
        return;
    }
    if (auto* g = qobject_cast<tZ72RadioGroup*>(control)) {
        const int i = g->ItemIndex();
        const QStringList valors = g->ItemsFitxer();
        opcions.fPosaValorOpcio(nom, i >= 0 && i < valors.size() ? valors.at(i) : QString::number(i));
        return;
    }
    if (auto* cd = qobject_cast<TZ72ComboDiscs*>(control)) {
        if (cd->currentIndex() >= 0)
            opcions.fPosaValorOpcio(nom, ValorDiscs(cd, cd->currentText()));
        return;
    }
    if (auto* c = qobject_cast<tZ72ComboBox*>(control)) {
        const int i = c->currentIndex();
        if (i < 0) {
            opcions.fPosaValorOpcio(nom, QStringLiteral("-1"));
            opcions.fPosaValorOpcio(nom + QStringLiteral(".text"), QString());
        } else {
            const QStringList& valors = c->ItemsFitxer();
            opcions.fPosaValorOpcio(nom, i < valors.size() ? valors.at(i) : QString::number(i));
            opcions.fPosaValorOpcio(nom + QStringLiteral(".text"), c->currentText());
        }
        return;
    }
    if (auto* b = qobject_cast<tZ72CheckBox*>(control)) {
        opcions.fPosaValorOpcio(nom, b->Checked() ? b->ItemFitxerValorChecked : b->ItemFitxerValorNoChecked);
        return;
    }
    if (auto* t = qobject_cast<tZ72TreeCarpetes*>(control))
        opcions.fPosaValorOpcio(nom, t->SelectedSubdir());
}

QString SenseAmpersand(QString text)
{
    return text.remove(QLatin1Char('&'));
}

bool Compta(const QWidget* w)
{
    return w && w->isEnabled() && !w->isHidden();
}

}  // namespace

tZ72Opcions tZ72DialegDEF::ConstrueixOpcionsDialeg(QWidget* parPanelPare,
                                                  const tZ72LisrDefArrayObjecteFormulari& parArrayTipusObjectes) const
{
    return ConstrueixOpcionsDialeg(parPanelPare, parArrayTipusObjectes, NomClasse());
}

tZ72Opcions tZ72DialegDEF::ConstrueixOpcionsDialeg(QWidget* parPanelPare,
                                                  const tZ72LisrDefArrayObjecteFormulari& parArrayTipusObjectes,
                                                  const QString& parNomClasse)
{
    tZ72Opcions opcions;
    QString condicions;
    ComposaCondicions(parPanelPare, parArrayTipusObjectes, condicions);
    opcions.fPosaValorOpcio(QStringLiteral("Condiciones"), condicions);

    for (const auto& q : parArrayTipusObjectes) {
        if (q.Tipus == tZ72DialegDefTipusObjecteTitol) {
            opcions.fPosaValorOpcio(QStringLiteral("{TagDescripcionDocumento}"), int(q.Tag));
            opcions.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), q.DonaCaption());
            continue;
        }
        if (q.Name.isEmpty())
            continue;
        if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat) {
            QString nom;
            if (q.CalculNomInforme.isEmpty())
                nom = parNomClasse.mid(1, qMax(0, int(parNomClasse.size()) - 2)) + QStringLiteral("01");
            else if (!q.fValorResultatCalculInforme.isEmpty())
                nom = q.fValorResultatCalculInforme;
            else
                nom = q.CalculNomInforme;  // the rules have not been evaluated yet
            if (nom.contains(QLatin1String("{NoPautado}")))
                opcions.fPosaValorOpcio(QStringLiteral("{Pautado}"), QStringLiteral("D"));
            if (nom.contains(QLatin1String("{NoHintAPreview}")))
                opcions.fPosaValorOpcio(QStringLiteral("{HintAPreview}"), QStringLiteral("N"));
            if (nom.contains(QLatin1String("{NoRectificable}")))
                opcions.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
            for (const char* marca : {"{GrabacionArchivo}", "{SinPreview}", "{HaciaAEAT}", "{NoRectificable}",
                                      "{NoPautado}", "{NoHintAPreview}", "{NoMembrete}", "{NoIdioma}", "{NoEMail}"})
                nom.remove(QLatin1String(marca));
            opcions.fPosaValorOpcio(QLatin1String(NomPreguntaNomDocument), nom);
            continue;
        }
        if (q.Tipus == tZ72DialegDefTipusObjecteValorConstant) {
            opcions.fPosaValorOpcio(q.Name, q.ValorPredefinit);
            continue;
        }
        if (QWidget* control = BuscaFillPanell(parPanelPare, q.Name))
            PosaRespostaControl(opcions, control, q);
    }
    return opcions;
}

void ComposaCondicions(QWidget* parPanelPare, const tZ72LisrDefArrayObjecteFormulari& parArrayTipusObjectes,
                       QString& parTexte)
{
    QStringList peces;
    auto afegeix = [&](const QString& caption, const QString& valor) {
        const QString c = SenseAmpersand(caption);
        if (!c.isEmpty() && !valor.isEmpty())
            peces.append(c + QLatin1Char(':') + valor);
    };

    for (int i = 0; i < parArrayTipusObjectes.size(); ++i) {
        const auto& q = parArrayTipusObjectes.at(i);
        if (q.NoMostrarACondiciones)
            continue;
        QWidget* control = BuscaFillPanell(parPanelPare, q.Name);
        if (!Compta(control))
            continue;
        const QString caption = q.DonaCaption();
        switch (q.Tipus) {
        case tZ72DialegDefTipusObjecteEdit:
        case tZ72DialegDefTipusObjecteEditCondicions:
        case tZ72DialegDefTipusObjecteEditFormules:
            if (auto* e = qobject_cast<tZ72Edit*>(control); e && e->echoMode() == QLineEdit::Normal)
                afegeix(caption, e->text());
            break;
        case tZ72DialegDefTipusObjectePreg:
            if (auto* p = qobject_cast<tZ72Preg*>(control))
                afegeix(caption, p->Text());
            break;
        case tZ72DialegDefTipusObjecteCombo:
            if (auto* c = qobject_cast<tZ72ComboBox*>(control))
                afegeix(caption.section(QLatin1Char('$'), 0, 0), c->currentText());
            break;
        case tZ72DialegDefTipusObjecteRadioGroup:
            if (auto* g = qobject_cast<tZ72RadioGroup*>(control)) {
                const QString opcio = g->ItemIndex() >= 0 ? caption.section(QLatin1Char('$'), g->ItemIndex() + 1,
                                                                            g->ItemIndex() + 1)
                                                          : QString();
                afegeix(caption.section(QLatin1Char('$'), 0, 0), SenseAmpersand(opcio));
            }
            break;
        case tZ72DialegDefTipusObjecteCheckBox: {
            auto* b = qobject_cast<tZ72CheckBox*>(control);
            if (!b)
                break;
            if (q.CoordenadaX < 1) {
                const QString c = SenseAmpersand(caption).trimmed();
                if (b->Checked() && !c.isEmpty())
                    peces.append(c);
                break;
            }
            QStringList marcats;
            int j = i;
            for (; j < parArrayTipusObjectes.size(); ++j) {
                const auto& qj = parArrayTipusObjectes.at(j);
                if (qj.Tipus != tZ72DialegDefTipusObjecteCheckBox || qj.CoordenadaX < 1)
                    break;
                auto* bj = qobject_cast<tZ72CheckBox*>(BuscaFillPanell(parPanelPare, qj.Name));
                if (!qj.NoMostrarACondiciones && Compta(bj) && bj->Checked())
                    marcats.append(SenseAmpersand(qj.DonaCaption()));
            }
            QString captionFila;
            if (i > 0 && parArrayTipusObjectes.at(i - 1).Tipus == tZ72DialegDefTipusObjecteLabel)
                captionFila = Idioma().LlegeixText(parArrayTipusObjectes.at(i - 1).Tag);
            afegeix(captionFila, marcats.join(QLatin1Char('-')));
            i = j - 1;
            break;
        }
        default:
            break;
        }
    }
    parTexte = peces.join(QStringLiteral("; "));
}
