#pragma once
// Report functions of commercial reports, evaluated on the current row of the report they were
// registered with (the report is the object reference of tLLAvaluador::AfegeixFuncio). Outside a
// report of a document each gives its neutral value ("", 0, false); a column a function reads
// that the report's data lacks stops the evaluation with an error naming it.
class QString;
class tLLAvaluador;
class tZ72DadesDeThread;
struct TFunctionRecord;

void RegistraFuncioTIPO_DOCUMENTO(TFunctionRecord& parRecord);
void RegistraFuncioDOCUMENTO(TFunctionRecord& parRecord);
void RegistraFuncioTIPO_Y_DOCUMENTO(TFunctionRecord& parRecord);
void RegistraFuncioPRWH_DOCUMENTO(TFunctionRecord& parRecord);
void RegistraFuncioES_DEPARTAMENTO_ESPECIAL(TFunctionRecord& parRecord);
void RegistraFuncioIMPORTE_LINEA(TFunctionRecord& parRecord);
void RegistraFuncioIMPORTE_NETO(TFunctionRecord& parRecord);
void RegistraFuncioOTROS_IMPORTES(TFunctionRecord& parRecord);
void RegistraFuncioOTROS_IMPORTES_FACTURAS(TFunctionRecord& parRecord);
void RegistraFuncioIMPORTE_DESCUENTOS(TFunctionRecord& parRecord);
void RegistraFuncioIMPORTE_IVA_Y_REQ(TFunctionRecord& parRecord);
void RegistraFuncioIMPORTE_IRPF(TFunctionRecord& parRecord);
void RegistraFuncioL_IMPORTE(TFunctionRecord& parRecord);

// The program's data hook: once a report's rows are open, gives it every commercial function it
// has no function (a column of its data) or variable of that name for, the report as object; so
// "L_IMPORTE" is the variable of the document totals where they run, the function otherwise.
void RegistraL_IMPORTESiCal(tLLAvaluador& parAvaluador, tZ72DadesDeThread* parThread);

// "DOCUMENTO" and "TIPO_Y_DOCUMENTO" of a row's channel, series, document and delivery-note
// numbers and, for purchase invoices, the supplier's own number (null when the data lacks it).
QString DonaDocumentInforme(const QString& parCanal, const QString& parSerie, const QString& parNumDoc,
                            const QString& parNumAlb, const QString* parNumFacturaProveidor);
QString DonaTipusIDocumentInforme(const QString& parLletra, const QString& parCanal, const QString& parSerie,
                                  const QString& parNumDoc, const QString& parNumAlb,
                                  const QString* parNumFacturaProveidor);
