// The data connector: attaching to a source, the notifications between source and edit, and the
// fields it wraps.
#include "editcontrols/EcDataSourceIntf.h"

// ---------------------------------------------------------------- TEcDataConnectorField
TEcDataConnectorField::TEcDataConnectorField(IEcDataSource* source, const String& fieldName)
    : FDataSource(source), FFieldName(fieldName)
{
    Bind(source);
}

void TEcDataConnectorField::Bind(IEcDataSource* source)
{
    FDataSource = source;
    // FindField is used because it answers null for an unknown name, where FieldByName would
    // raise. The field also stays null without a source, a data set or a name.
    FField = source && source->HasDataSet() && !FFieldName.IsEmpty() ? source->FindField(FFieldName) : nullptr;
}

void TEcDataConnectorField::SetFieldName(const String& value)
{
    if (value == FFieldName) return;
    FFieldName = value;
    Bind(FDataSource);
}

bool TEcDataConnectorField::IsValid()
{
    // Only a null field is looked up again. One already held is kept as it is, so after a change
    // of layout Bind must be called to replace it.
    if (FDataSource && !FField) Bind(FDataSource);
    return FDataSource && FField;
}

void TEcDataConnectorField::Clear()
{
    if (IsValid()) FDataSource->Clear(FField);
}

void TEcDataConnectorField::SetAsString(const String& value)
{
    if (IsValid()) FDataSource->SetAsString(FField, value);
}

Int64 TEcDataConnectorField::AsInt64()
{
    Int64 value = 0;
    // A field that is not valid reads as empty text, which does not convert either, and so gives
    // 0.
    if (!TryStrToInt64(AsString(), value)) value = 0;
    return value;
}

// ---------------------------------------------------------------- TEcDataConnector
IMPLEMENT_CLASS(TEcDataConnector, TPersistent, nullptr)

TEcDataConnector::~TEcDataConnector()
{
    // The source is not owned but is used here, so it must outlive the connector or be detached
    // first with SetDataSource(nullptr).
    if (FDataSource && FDataSource->ConnectorHandler()) FDataSource->ConnectorHandler()->UnregisterConnector(this);
}

void TEcDataConnector::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TEcDataConnector*>(Source);
    if (!source) return TPersistent::Assign(Source);
    SetDataSource(source->FDataSource);
}

void TEcDataConnector::SetDataSource(IEcDataSource* value)
{
    if (value == FDataSource) return;
    try {
        if (FDataSource) {
            if (FDataSource->ConnectorHandler()) FDataSource->ConnectorHandler()->UnregisterConnector(this);
            // Cleared before SourceDisconnected, so that the field rebound there becomes null and
            // the notification shows a connector without a source.
            FDataSource = nullptr;
            SourceDisconnected();
        }
    } catch (...) {
        // Letting go of the old source failed: the new one is attached all the same, and no field
        // of the old one is kept.
        FDataSource = nullptr;
        FFields.clear();
        AttachSource(value);
        throw;
    }
    AttachSource(value);
}

// A source that keeps no connectors is not attached.
void TEcDataConnector::AttachSource(IEcDataSource* value)
{
    if (!value || !value->ConnectorHandler()) return;
    FDataSource = value;
    FDataSource->ConnectorHandler()->RegisterConnector(this);
    SourceConnected();
}

void TEcDataConnector::SourceConnected()
{
    // The flags are set before the notification, so handlers already see an active, unmodified
    // connector.
    FModified = false;
    FActive = true;
    SendNotification(dcnActiveChanged);
}

void TEcDataConnector::SourceDisconnected()
{
    // Sent while FActive is still true; the wrapped fields are dropped only after the handlers
    // have run.
    SendNotification(dcnActiveChanged);
    FActive = false;
    FModified = false;
    FFields.clear();
}

TEcDataConnectorField* TEcDataConnector::Cached(TEcSourceField field)
{
    if (!field) return nullptr;
    for (const auto& f : FFields)
        if (f->SourceField() == field) return f.get();
    // The wrappers are held by pointer, so those handed out earlier stay put when the list grows.
    // They die when FFields is cleared, on disconnecting or on dcnLayoutChanged, so callers must
    // not keep them beyond that.
    FFields.push_back(std::make_unique<TEcDataConnectorField>(FDataSource, FDataSource->FieldName(field)));
    return FFields.back().get();
}

TEcDataConnectorField* TEcDataConnector::FindField(const String& name)
{
    return FDataSource ? Cached(FDataSource->FindField(name)) : nullptr;
}

TEcDataConnectorField* TEcDataConnector::FieldByName(const String& name)
{
    return FDataSource ? Cached(FDataSource->FieldByName(name)) : nullptr;
}

TEcDataConnectorField* TEcDataConnector::GetField(Integer index)
{
    return FDataSource ? Cached(FDataSource->Field(index)) : nullptr;
}

void TEcDataConnector::SendNotification(Cardinal code)
{
    // FLockRecordChange stops echoes between edit and source: while it is above 0, changes of
    // activity, record and layout call no handler, and Modify and Edit return at once. The default
    // ActiveChanged and FieldsChanged send dcnRecordChanged themselves, so a Master receives that
    // code first and the outer one after it.
    switch (code) {
    case dcnActiveChanged:
        if (FLockRecordChange == 0) {
            ActiveChanged();
            FModified = false;
        }
        break;
    case dcnRecordChanged:
        if (FLockRecordChange == 0) {
            // Showing the record changes the edit's text; with the lock up, the resulting Modify
            // does not count as typing.
            ++FLockRecordChange;
            RecordChanged();
            --FLockRecordChange;
            FModified = false;
        }
        break;
    case dcnWriteRecord:
        if (FActive) {
            ++FLockRecordChange;
            WriteRecord();
            --FLockRecordChange;
            FModified = false;
        }
        break;
    case dcnLayoutChanged:
        // Done even under the lock, since the wrappers hold fields of the old layout.
        FFields.clear();
        if (FLockRecordChange == 0) {
            FieldsChanged();
            FModified = false;
        }
        break;
    default: break;
    }
    if (Master) Master->SendNotification(code);
}

void TEcDataConnector::Modify()
{
    if (!FActive || FLockRecordChange != 0) return;
    Edit();
    FModified = true;
}

void TEcDataConnector::Edit()
{
    if (!MayEdit() || FLockRecordChange != 0) return;
    // Entering edit mode can make the source report a record change, which would put the stored
    // value over the text being typed; the lock suppresses it.
    ++FLockRecordChange;
    FDataSource->Edit();
    --FLockRecordChange;
}

void TEcDataConnector::UpdateRecord()
{
    // Without a change nothing is written, so leaving an untouched edit does not alter the record.
    // WriteRecord is called directly here, so a Master is not told.
    if (!DataSetConnected() || !FModified || !FActive) return;
    ++FLockRecordChange;
    WriteRecord();
    --FLockRecordChange;
    FModified = false;
}

void TEcDataConnector::Reset()
{
    if (!DataSetConnected() || !FActive) return;
    // While inactive the connector ignores Modify and dcnWriteRecord, so showing the stored value
    // again cannot write anything back.
    FActive = false;
    SendNotification(dcnRecordChanged);
    FActive = true;
    FModified = false;
}

// ---------------------------------------------------------------- TEcFieldDataConnector
IMPLEMENT_CLASS(TEcFieldDataConnector, TEcDataConnector, nullptr)

void TEcFieldDataConnector::Assign(TPersistent* Source)
{
    // The source comes first, so that the field name is then looked up in the new source.
    TEcDataConnector::Assign(Source);
    if (auto* source = dynamic_cast<TEcFieldDataConnector*>(Source)) SetDataField(source->DataField());
}

void TEcFieldDataConnector::SetDataField(const String& value)
{
    FField.SetFieldName(value);
    // Sent even for an unchanged name, for which SetFieldName returns early without binding.
    SendNotification(dcnRecordChanged);
}

void TEcFieldDataConnector::SourceConnected()
{
    // Bound before the inherited call, whose notification leads to RecordChanged, where the field
    // is read.
    RebindField();
    TEcDataConnector::SourceConnected();
}

void TEcFieldDataConnector::SourceDisconnected()
{
    RebindField();
    TEcDataConnector::SourceDisconnected();
}

void TEcFieldDataConnector::ActiveChanged()
{
    RebindField();
    TEcDataConnector::ActiveChanged();
}

void TEcFieldDataConnector::FieldsChanged()
{
    // The held field may belong to the old layout, and IsValid would not replace it because it is
    // not null.
    RebindField();
    TEcDataConnector::FieldsChanged();
}
