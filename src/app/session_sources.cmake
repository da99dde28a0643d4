# Sources of the password cipher and the colour and style resources.
set(APP_SESSION_SOURCES
  cipher_helper.cpp cipher_helper.h
  app_color_resources.cpp app_color_resources.h
  app_style_resources.cpp app_style_resources.h
)
