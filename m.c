/*
 * Prints the logical width and height of each text given after the first argument, set in DejaVu
 * Sans and then DejaVu Sans Condensed at the absolute size the first argument names. Hinting and
 * glyph-position rounding are turned off first, so the figures keep their fractions.
 */
#include <pango/pangocairo.h>
#include <stdio.h>
int main(int argc,char**argv){
 cairo_surface_t*s=cairo_image_surface_create(CAIRO_FORMAT_RGB24,1,1);cairo_t*cr=cairo_create(s);
 PangoLayout*l=pango_cairo_create_layout(cr);
 PangoContext *context = pango_layout_get_context(l);
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  pango_context_set_round_glyph_positions(context, FALSE);
  /* The layout must be told that its context changed, or it keeps the font options it had before. */
  pango_layout_context_changed(l);
 const char*fams[]={"DejaVu Sans","DejaVu Sans Condensed"};
 for(int f=0;f<2;f++){
  PangoFontDescription*d=pango_font_description_new();pango_font_description_set_family(d,fams[f]);
  pango_font_description_set_absolute_size(d,atof(argv[1])*PANGO_SCALE);pango_layout_set_font_description(l,d);
  for(int i=2;i<argc;i++){pango_layout_set_text(l,argv[i],-1);PangoRectangle r;pango_layout_get_extents(l,NULL,&r);
   /* The width is the logical rectangle's right edge (x plus width), and dividing by 1024
      (PANGO_SCALE) turns Pango units into the size's own units. */
   printf("%s [%s] w=%.2f h=%.2f\n",fams[f],argv[i],(r.x+r.width)/1024.0,r.height/1024.0);}
 }
}
