set(SERVICES_SOURCES
  realtime_attention.cpp realtime_attention.h
  realtime_bubble.cpp realtime_bubble.h
  realtime_client.cpp realtime_client.h
  realtime_connection.cpp realtime_connection.h
  realtime_messages.cpp realtime_messages.h
  realtime_models.cpp realtime_models.h
  services_texts.h
  sip_call_answerer.cpp sip_call_answerer.h
  speaker_audio_sink.cpp speaker_audio_sink.h
  wav_file_audio_source.cpp wav_file_audio_source.h
)
