set(SERVICES_SOURCES
  archive_store.cpp archive_store.h
  archive_store_view.cpp archive_store_view.h
  realtime_attention.cpp realtime_attention.h
  realtime_bubble.cpp realtime_bubble.h
  realtime_client.cpp realtime_client.h
  realtime_connection.cpp realtime_connection.h
  realtime_messages.cpp realtime_messages.h
  realtime_models.cpp realtime_models.h
  external_api_client.cpp external_api_client.h
  external_soap_client.cpp external_soap_client.h
  field_extraction_service.cpp field_extraction_service.h
  service_error.h
  service_http.cpp service_http.h
  services_texts.h
  sip_backend.h
  sip_call_answerer.cpp sip_call_answerer.h
  zip_backend.h
  zip_backend_loader.cpp zip_backend_loader.h
)
